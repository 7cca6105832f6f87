#pragma once
// Text helpers of the update utility: centring, numbers, hexadecimal digits,
// the extension rule for file names and the run-time error descriptions.

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/runtime.h"

namespace korvane::update {

// The text trimmed at both ends, preceded by (width - length) div 2 blanks and
// padded with blanks to `width`.
std::string CentreText(std::string_view text, std::size_t width);
// The decimal value of the text (a signed 16-bit number, an optional sign and
// digits), or 0 when it is not a valid number.
int TextToInt(std::string_view text);
std::string HexText2(std::uint8_t b);
std::string HexText4(std::uint16_t w);
// Drops everything up to the last "\", cuts after the first "." (appending one
// when there is none), appends `ext`, upper-cases and trims.
std::string ChangeExtension(std::string_view name, std::string_view ext);
// The exit report's description of a run-time error code ("***" for others).
std::string RunErrorDescription(std::uint16_t code);
// The exit report of a run-time error: its lines, each ended by `line_end`.
std::string RunErrorReport(const pc::RunError& e, std::string_view line_end);

}  // namespace korvane::update
