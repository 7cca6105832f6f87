#pragma once
// The --text-log file: one line per text drawn on the graphics screen,
// "X Y STYLE TEXT", the text in UTF-8 as code page 437 shows it.

#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

class TextLog {
 public:
  TextLog() = default;
  ~TextLog();
  TextLog(const TextLog&) = delete;
  TextLog& operator=(const TextLog&) = delete;

  // Opens `path` for appending; returns what went wrong, empty on success.
  std::string Open(const std::string& path);
  void Write(int x, int y, int style, std::string_view text);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace pc
