/*
 * Trims each line's trailing spaces, then drops empty lines at both ends, keeping empty lines in
 * between.
 */
#include "pc/host/kept_lines.h"

#include <algorithm>

namespace pc {

std::vector<std::string> KeptLines(std::vector<std::string> lines) {
  // A line of spaces gives npos, and npos + 1 wraps to 0, so the line becomes empty.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  const auto blank = [](const std::string& line) { return line.empty(); };
  lines.erase(lines.begin(), std::find_if_not(lines.begin(), lines.end(), blank));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace pc
