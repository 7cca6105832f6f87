#pragma once
// The lines a program leaves for the user at its end, as they are printed.

#include <string>
#include <vector>

namespace pc {

// The lines without trailing blanks, and without blank lines before the first
// and after the last line with text.
std::vector<std::string> KeptLines(std::vector<std::string> lines);

}  // namespace pc
