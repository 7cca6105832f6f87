#pragma once
// Code page 437, the character set the shell draws its output window in: a program's
// bytes are shown as code page 437 glyphs, so text meant for that window is written
// in it, not in UTF-8.

#include <string>
#include <string_view>

namespace outside {

// What stands for a character code page 437 has no glyph for (and for bytes that are
// no UTF-8): a "?", which is part of none of the texts the shell looks for in its
// output window.
inline constexpr char kNotInCp437 = '?';

// UTF-8 text as code page 437 bytes: ASCII as it is, each character of the code
// page's upper half as its byte, every other character as kNotInCp437.
std::string ToCp437(std::string_view utf8);

}  // namespace outside
