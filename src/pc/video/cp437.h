#pragma once
// Code page 437 as Unicode: what a cell or a drawn text shows, for terminals,
// screen text and logs.

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The character a code page 437 byte shows (control codes as their glyphs; 0 as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);
// A code page 437 byte string as UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace pc
