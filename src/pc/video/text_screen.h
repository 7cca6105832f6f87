#pragma once
// The 80 x 25 text screen: character and attribute cells laid out as text video
// memory (row by row), the hardware cursor with its shape, and the BIOS teletype
// output that DOS console writes use.

#include <array>
#include <cstdint>

namespace pc {

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // foreground bits 0-3, background bits 4-6, blink bit 7
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  // Start line high byte, end line low byte; 2000h hides the cursor.
  static constexpr std::uint16_t kHiddenCursor = 0x2000;
  static constexpr std::uint16_t kNormalCursor = 0x0607;

  TextScreen() { Clear(); }

  // Cells by 0-based column and row; out-of-range positions read blank and drop writes.
  TextCell Cell(int column, int row) const;
  void SetCell(int column, int row, TextCell cell);

  // 0-based cursor position (clamped to the screen) and shape.
  void SetCursor(int column, int row);
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }
  void SetCursorShape(std::uint16_t shape);
  std::uint16_t CursorShape() const { return cursor_shape_; }
  // Bit 5 of the start line register switches the cursor off; so does a start
  // line below the end line.
  bool CursorVisible() const;

  // BIOS teletype: CR to column 0, LF one row down (scrolling at the bottom), BS one
  // column left, TAB to the next multiple of 8, BEL ignored (the caller beeps),
  // every other byte written at the cursor keeping the cell's attribute.
  void Teletype(std::uint8_t byte);

  // Blanks every cell in `attr` and homes the cursor.
  void Clear(std::uint8_t attr = 0x07);
  // Moves rows up by one and blanks the bottom row in attribute 07h.
  void ScrollUp();

  std::uint64_t Changes() const { return changes_; }

 private:
  void LineFeed();

  std::array<TextCell, kColumns * kRows> cells_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  std::uint16_t cursor_shape_ = kNormalCursor;
  std::uint64_t changes_ = 0;
};

}  // namespace pc
