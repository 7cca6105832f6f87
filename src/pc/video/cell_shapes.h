#pragma once
// A cell of the graphics screen that holds no text, as one character: a blank in
// its colour, a line or a corner of a frame as a box-drawing character, anything
// else (pictures, the logo, bar edges) as an upper half block in two colours.

#include <cstdint>

namespace pc {

// One character cell for a text terminal. Colours are PC colours (0-15).
struct CharCell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  std::uint8_t marks = 0;  // CellMark bits
  bool operator==(const CharCell&) const = default;
};

enum CellMark : std::uint8_t {
  kCellText = 1,         // a character of a drawn text
  kCellHighlighted = 2,  // drawn in the highlight colours (a selected item)
  kCellGreyed = 4,       // drawn in the grey font or dimmed (cannot be chosen now)
  kCellInverted = 8,     // shown inverted (a selection bar or the insert cursor)
  kCellUnderlined = 16,  // its lower half inverted (the overwrite cursor)
};

// The shape of a block of `width` x `height` palette indices, row by row with
// `stride` indices from one row to the next.
CharCell ShapeOfBlock(const std::uint8_t* pixels, int stride, int width, int height);

// The colour a part of a cell shows: the one most of its pixels have, unless
// another covers an eighth of it or more (then that one, so thin lines show).
std::uint8_t DominantColour(const std::uint8_t* pixels, int stride, int width, int height);

}  // namespace pc
