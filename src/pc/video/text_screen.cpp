/*
 * Keeps the 80 x 25 cells in one row-major array and counts every change in `changes_`, which
 * callers read through Changes(). Teletype moves the cursor and writes characters, and calls
 * LineFeed, which scrolls instead of moving down when the cursor is on the last row.
 */
#include "pc/video/text_screen.h"

#include <algorithm>

namespace pc {

namespace {
bool Inside(int column, int row) {
  return column >= 0 && column < TextScreen::kColumns && row >= 0 && row < TextScreen::kRows;
}
}  // namespace

TextCell TextScreen::Cell(int column, int row) const {
  // Row-major index: column 3, row 2 is cell 2 * 80 + 3 = 163.
  return Inside(column, row) ? cells_[row * kColumns + column] : TextCell{};
}

void TextScreen::SetCell(int column, int row, TextCell cell) {
  if (!Inside(column, row)) return;
  cells_[row * kColumns + column] = cell;
  ++changes_;
}

void TextScreen::SetCursor(int column, int row) {
  cursor_column_ = std::clamp(column, 0, kColumns - 1);
  cursor_row_ = std::clamp(row, 0, kRows - 1);
  ++changes_;
}

void TextScreen::SetCursorShape(std::uint16_t shape) {
  cursor_shape_ = shape;
  ++changes_;
}

bool TextScreen::CursorVisible() const {
  const int start = cursor_shape_ >> 8;
  const int end = cursor_shape_ & 0x1F;
  // For 0607h the start is 6 and the end is 7, so the cursor is visible; for 2000h the start is
  // 20h, which has bit 5 set, so it is hidden.
  return (start & 0x20) == 0 && (start & 0x1F) <= end;
}

void TextScreen::Teletype(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      cursor_column_ = 0;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      break;
    case '\a':
      return;
    case '\t':
      // Each space goes through Teletype, so it counts as a change of its own. From column 8 the
      // loop writes eight spaces and stops at 16, because one space is always written before the
      // test.
      do {
        Teletype(' ');
      } while (cursor_column_ % 8 != 0);
      return;
    default: {
      // Only the character is replaced and the cell keeps its attribute. The cursor is always kept
      // on the screen, so the index is in range.
      TextCell& cell = cells_[cursor_row_ * kColumns + cursor_column_];
      cell.ch = byte;
      if (++cursor_column_ == kColumns) {
        cursor_column_ = 0;
        LineFeed();
      }
      break;
    }
  }
  ++changes_;
}

void TextScreen::LineFeed() {
  if (cursor_row_ == kRows - 1) {
    ScrollUp();
  } else {
    ++cursor_row_;
  }
}

void TextScreen::Clear(std::uint8_t attr) {
  cells_.fill(TextCell{' ', attr});
  cursor_column_ = 0;
  cursor_row_ = 0;
  ++changes_;
}

void TextScreen::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  // The new bottom row takes the default cell (a blank in 07h), whatever attribute Clear last
  // used.
  std::fill(cells_.end() - kColumns, cells_.end(), TextCell{});
  ++changes_;
}

}  // namespace pc
