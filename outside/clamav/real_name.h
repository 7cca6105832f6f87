#pragma once
// The real path of a file the bridge names by an alias. The alias stays what the shell
// reads and hands to Clean Up; the lines below it tell the user which file it is.

#include <string>
#include <string_view>
#include <vector>

namespace outside {

// "  Real name: " and the path as every outside text is shown (PlainLine), cut into
// lines that a report keeps whole (79 bytes of UTF-8, no character split), each
// further line starting with "  ...".
std::vector<std::string> RealNameLines(std::string_view real_path);

}  // namespace outside
