#pragma once
// The graphics screen as 80 x 25 character cells, for a text terminal: 640 x 200
// pixels in an 8 x 8 font map onto cells of 8 x 8 pixels. Every text the program
// drew, as long as its pixels are still on the screen, shows as its characters at
// the cell nearest its position (the later text wins a shared cell); the rest of
// each cell shows as a blank, a frame line or half blocks (see cell_shapes.h).
//
// The wide layout, for terminals wide enough, gives each character of the
// output window's lines (drawn in a narrower font, 80 of them where 60 cells fit
// their pixels) a cell of its own: the columns right of the lines' pixels move
// over, and the columns between repeat the last one left of them.
//
// A text counts as still shown while its glyphs' pixels are there as drawn,
// inverted (a selection, a cursor), or every other pixel painted over in one
// colour (dimmed): a window closing puts back the pixels beneath it, and with them
// the texts drawn there before.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pc/video/cell_shapes.h"
#include "pc/video/drawn_text.h"
#include "pc/video/video.h"

namespace pc {

class CellScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellPixels = 8;

  // Takes a text the program has just drawn.
  void Note(const DrawnText& text);
  // The cells for a 640 x 200 frame of the visual page, row by row, Columns(wide)
  // of them a row. Beyond a few thousand positions, those not shown for the
  // longest time are forgotten.
  std::vector<CharCell> Compose(const Frame& frame, bool wide = false);
  // The columns of a layout: 80, or wide as many as the lines need (80 until a
  // line has been drawn).
  int Columns(bool wide) const { return wide ? kColumns + wide_extra_ : kColumns; }
  // The column of the 80-column layout that a column of the wide one shows
  // (within the inserted columns, the last one left of them).
  int NarrowColumn(int column) const;

  // The cell nearest a pixel position (its column or row).
  static int CellAt(int pixel) { return (pixel + kCellPixels / 2) / kCellPixels; }

 private:
  // One character as drawn.
  struct Mark {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cell_column = 0;  // the column its line puts it in
    std::int16_t wide_column = 0;  // ... in the wide layout, before the move
    std::int16_t text_column = 0;  // the column of its text's first character
    bool in_line = false;          // of a line of the narrower font
    std::uint8_t width = 8;
    std::uint8_t ch = 0;
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    std::uint8_t marks = 0;  // kCellText with the style's CellMark bits
    std::array<std::uint8_t, 8> glyph{};
    std::uint64_t order = 0;
    bool SameLook(const Mark& other) const;
  };
  enum class Seen { kGone, kAsDrawn, kInverted, kLowerInverted, kDimmed };
  static Seen Check(const Mark& mark, const Frame& frame);
  int LayoutColumn(const Mark& mark, bool wide) const;
  // Beyond kKeptPositions positions, forgets those not shown for the longest time.
  void Forget();

  // Marks by position; a few looks each, the latest first, since a window that
  // closes may bring back any of them.
  struct Position {
    std::vector<Mark> looks;
    std::uint64_t shown = 0;  // the last compose that showed one of them
  };
  std::unordered_map<std::uint32_t, Position> marks_;
  std::uint64_t next_order_ = 1;
  std::uint64_t composes_ = 0;
  // Where the lines' pixels end (the first column the wide layout moves over),
  // and by how many columns.
  int wide_split_ = kColumns;
  int wide_extra_ = 0;
};

}  // namespace pc
