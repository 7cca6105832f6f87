#pragma once
// A text as the program drew it on the graphics screen: what hosts need to show it
// as text (a terminal) or to log it (--text-log).

#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

struct DrawnText {
  int x = 0;  // screen pixel of the first character's top-left corner
  int y = 0;
  int advance = 8;        // pixels from one character to the next (8, or 6 for the small font)
  std::string_view text;  // code page 437 bytes
  // Eight rows per character as drawn, bit 7 the leftmost pixel: set bits in `fg`,
  // clear bits in `bg`.
  std::span<const std::uint8_t> glyphs;
  std::uint8_t fg = 15;
  std::uint8_t bg = 0;
  int style = 0;  // 0 normal, 1 highlighted, 2 greyed, 3 greyed and highlighted
  // A text may continue a line drawn a piece at a time (the output window draws a
  // cell at a time): `column` characters of the line come before it, and the line
  // holds `line_columns` (0: just this text).
  int column = 0;
  int line_columns = 0;
};

}  // namespace pc
