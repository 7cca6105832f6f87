#pragma once
// DOS programs end their lines with CR LF; a program of the shell's may end
// them with LF alone, and the shell makes those into CR LF as it reads them.

#include <cstddef>
#include <string_view>

namespace pc {

// Where the first LF at or after `from` is that no CR comes right before;
// `after_cr`: the byte before `bytes` was a CR. npos if there is none.
std::size_t NextLoneLineFeed(std::string_view bytes, std::size_t from, bool after_cr);

}  // namespace pc
