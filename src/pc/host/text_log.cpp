#include "pc/host/text_log.h"

#include <cerrno>
#include <cstring>

namespace pc {

TextLog::~TextLog() {
  if (file_) std::fclose(file_);
}

std::string TextLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) return "--text-log: cannot open " + path + ": " + std::strerror(errno);
  // Whole lines reach the file even when the run ends abruptly.
  std::setvbuf(file_, nullptr, _IOLBF, 0);
  return {};
}

void TextLog::Write(int x, int y, int style, std::string_view text) {
  if (!file_) return;
  // The text arrives as UTF-8 already.
  std::fprintf(file_, "%d %d %d %.*s\n", x, y, style, static_cast<int>(text.size()), text.data());
}

}  // namespace pc
