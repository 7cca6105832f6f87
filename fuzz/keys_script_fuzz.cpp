// Reads arbitrary bytes as a --keys script: every line is either taken or
// reported with its number, and nothing crashes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pc/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pc::Script script = pc::ParseScript(text);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  for (const pc::ScriptError& e : script.errors) {
    if (e.line_number < 1 || static_cast<std::size_t>(e.line_number) > lines) std::abort();
    if (e.message.find('\0') != std::string::npos) std::abort();
  }
  return 0;
}
