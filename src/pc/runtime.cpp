#include "pc/runtime.h"

#include <string_view>

namespace pc {

void RaiseRunError(std::uint16_t code, CodeSite where) {
  // A stable address: the "segment" from the file name, the "offset" from the line.
  std::uint32_t hash = 2166136261u;
  std::string_view file = where.file;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  for (const char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  RunError e;
  e.code = code;
  e.segment = static_cast<std::uint16_t>((hash ^ (hash >> 16)) & 0x0FFF);
  e.offset = static_cast<std::uint16_t>(where.line);
  throw e;
}

void ExitChain::Push(std::string name, std::function<void()> step) {
  steps_.push_back({std::move(name), std::move(step)});
}

void ExitChain::Run() {
  while (!steps_.empty()) {
    Step step = std::move(steps_.back());
    steps_.pop_back();
    try {
      step.run();
    } catch (...) {
      // An exit step must not keep the others from running.
    }
  }
}

}  // namespace pc
