/*
 * Draws on the machine's text screen. FastWrite puts bytes straight into cells, and the higher
 * writes use the current attribute `attr_`. A window, kept as 1-based screen corners, drives the
 * screen's 0-based cursor, and Write goes through WriteChar to wrap and scroll inside it. Key
 * reads and pauses watch the break chord, and the field editors swap the attribute while active
 * and restore it after.
 */
#include "update/text_toolkit.h"

#include <algorithm>
#include <array>

#include "base/line_editor.h"
#include "base/text/text_ops.h"
#include "pc/input/keyboard.h"
#include "update/update_texts.h"

namespace korvane::update {

using namespace keys;
namespace {

// Top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
constexpr std::array<std::array<std::uint8_t, 6>, 3> kFrames = {{
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
}};

char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void TextToolkit::SetTextColours(int fg, int bg) {
  if (!MonoScreen) {
    // fg & 0x8F keeps the colour's low four bits and the blink bit: fg 14 on bg 1 gives 0x0E |
    // 0x10 = 0x1E, and fg 15 + 128 gives 0x8F.
    attr_ = static_cast<std::uint8_t>((fg & 0x8F) | ((bg & 7) << 4));
    return;
  }
  int blink = 0;
  if (fg > 15) {
    blink = 128;
    fg -= 128;
  }
  int attr = 0x07;
  // Bright needs fg 10, 14 or 15 on background 0; reverse video takes backgrounds 1 to 4 or 15. So
  // fg 14 on bg 1 gives 0x70.
  if ((fg == 10 || fg == 14 || fg == 15) && bg == 0) {
    attr = 0x0F;
  } else if (bg == 1 || bg == 2 || bg == 3 || bg == 4 || bg == 15) {
    attr = 0x70;
  }
  attr_ = static_cast<std::uint8_t>(attr + blink);
}

void TextToolkit::SwapTextColours() {
  // Example: 0x1E becomes 0x61; bit 3 of the foreground is lost.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x80) | ((attr_ & 0x07) << 4) | ((attr_ >> 4) & 0x07));
}

void TextToolkit::FastWrite(int row, int column, std::uint8_t attr, std::string_view text) {
  pc::TextScreen& screen = machine_.video().text();
  // A linear offset lets text run from column 80 onto the next row. Writing stops at the last
  // cell, and a start before the first cell writes nothing.
  int offset = (row - 1) * pc::TextScreen::kColumns + (column - 1);
  for (const char c : text) {
    if (offset < 0 || offset >= pc::TextScreen::kColumns * pc::TextScreen::kRows) break;
    screen.SetCell(offset % pc::TextScreen::kColumns, offset / pc::TextScreen::kColumns,
                   {static_cast<std::uint8_t>(c), attr});
    ++offset;
  }
}

void TextToolkit::FillCells(int row, int column, int rows, int columns, std::uint8_t attr,
                            char ch) {
  for (int r = 0; r < rows; ++r) {
    FastWrite(row + r, column, attr, std::string(static_cast<std::size_t>(columns), ch));
  }
}

std::vector<pc::TextCell> TextToolkit::SaveCells(int row, int column, int rows, int columns) const {
  std::vector<pc::TextCell> cells;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      cells.push_back(machine_.video().text().Cell(column - 1 + c, row - 1 + r));
    }
  }
  return cells;
}

void TextToolkit::RestoreCells(int row, int column, int rows, int columns,
                               const std::vector<pc::TextCell>& cells) {
  std::size_t i = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns && i < cells.size(); ++c) {
      machine_.video().text().SetCell(column - 1 + c, row - 1 + r, cells[i++]);
    }
  }
}

void TextToolkit::SetCursorShape(std::uint16_t shape) {
  machine_.video().text().SetCursorShape(shape);
}

std::uint16_t TextToolkit::CursorShape() const {
  return machine_.video().text().CursorShape();
}

void TextToolkit::WriteAt(int x, int y, std::string_view text) {
  FastWrite(y, x, attr_, text);
  machine_.video().text().SetCursor(x - 1 + static_cast<int>(text.size()), y - 1);
}

void TextToolkit::WriteAtInColours(int x, int y, std::string_view text, int fg, int bg) {
  const std::uint8_t saved = attr_;
  SetTextColours(fg, bg);
  WriteAt(x, y, text);
  attr_ = saved;
}

void TextToolkit::DrawFrame(int x1, int y1, int x2, int y2, int style) {
  // Styles out of range clamp to 1..3, and the corners may come in either order.
  const auto& f = kFrames[static_cast<std::size_t>(std::clamp(style, 1, 3) - 1)];
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  const int width = std::abs(x1 - x2) + 1;
  const int height = std::abs(y1 - y2) + 1;
  const auto ch = [](std::uint8_t b) { return static_cast<char>(b); };
  const std::string inner(static_cast<std::size_t>(std::max(0, width - 2)), ch(f[4]));
  FastWrite(top, left, attr_, ch(f[0]) + inner + ch(f[1]));
  // Interior rows are written as spaces, so a frame clears what it encloses. With height 1 the
  // bottom edge overwrites the top.
  for (int r = 1; r < height - 1; ++r) {
    FastWrite(
        top + r, left, attr_,
        ch(f[5]) + std::string(static_cast<std::size_t>(std::max(0, width - 2)), ' ') + ch(f[5]));
  }
  FastWrite(top + height - 1, left, attr_, ch(f[2]) + inner + ch(f[3]));
}

void TextToolkit::Window(int x1, int y1, int x2, int y2) {
  win_x1_ = x1;
  win_y1_ = y1;
  win_x2_ = x2;
  win_y2_ = y2;
  GotoXY(1, 1);
}

void TextToolkit::ClrScr() {
  FillCells(win_y1_, win_x1_, win_y2_ - win_y1_ + 1, win_x2_ - win_x1_ + 1, attr_, ' ');
  GotoXY(1, 1);
}

void TextToolkit::GotoXY(int x, int y) {
  // In a window from column 10, GotoXY(1, y) sets screen column 9 (0-based). Positions outside the
  // window are ignored.
  const int col = win_x1_ - 1 + x - 1;
  const int row = win_y1_ - 1 + y - 1;
  if (col > win_x2_ - 1 || row > win_y2_ - 1 || x < 1 || y < 1) return;
  machine_.video().text().SetCursor(col, row);
}

int TextToolkit::WhereX() const {
  // The inverse of GotoXY: column 9 in that window gives 9 + 2 - 10 = 1.
  return machine_.video().text().CursorColumn() + 2 - win_x1_;
}
int TextToolkit::WhereY() const {
  return machine_.video().text().CursorRow() + 2 - win_y1_;
}

void TextToolkit::ScrollWindow() {
  const int columns = win_x2_ - win_x1_ + 1;
  for (int row = win_y1_; row < win_y2_; ++row) {
    // Each row takes a copy of the one below, top first, and then the bottom row is blanked in the
    // current attribute.
    RestoreCells(row, win_x1_, 1, columns, SaveCells(row + 1, win_x1_, 1, columns));
  }
  FillCells(win_y2_, win_x1_, 1, columns, attr_, ' ');
}

void TextToolkit::WriteChar(char c) {
  pc::TextScreen& screen = machine_.video().text();
  int col = screen.CursorColumn() + 1;
  int row = screen.CursorRow() + 1;
  // CR only returns to the window's left edge and LF only moves down, which is why WriteLn writes
  // both.
  if (c == '\r') {
    col = win_x1_;
  } else if (c == '\n') {
    ++row;
  } else {
    FastWrite(row, col, attr_, std::string_view(&c, 1));
    if (++col > win_x2_) {
      col = win_x1_;
      ++row;
    }
  }
  // Moving below the window scrolls it by one line and keeps the cursor on its bottom row.
  if (row > win_y2_) {
    ScrollWindow();
    row = win_y2_;
  }
  screen.SetCursor(col - 1, row - 1);
}

void TextToolkit::Write(std::string_view text) {
  for (const char c : text) WriteChar(c);
}

void TextToolkit::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextToolkit::CheckBreakChord() const {
  // Every bit of the chord must be down; the Halt leaves any wait at once.
  if ((machine_.keyboard().ShiftState() & pc::kBreakChord) == pc::kBreakChord) {
    throw pc::Halt{0};
  }
}

keys::Key TextToolkit::ReadKey() {
  for (;;) {
    // The chord is checked again after each return from WaitForInput.
    CheckBreakChord();
    if (machine_.keyboard().HasKey()) break;
    machine_.WaitForInput();
  }
  return keys::DecodeKeyWord(machine_.keyboard().Read());
}

void TextToolkit::Pause(unsigned ms) {
  // The chord is watched while time passes.
  machine_.Delay(static_cast<pc::Millis>(ms), [this] { CheckBreakChord(); });
}

void TextToolkit::Beep(unsigned hz, unsigned ms) {
  machine_.speaker().Sound(hz);
  Pause(ms);
  machine_.speaker().NoSound();
}

TextToolkit::EditedField TextToolkit::EditTextField(int x, int y, std::size_t capacity,
                                                    std::size_t visible, std::string_view accepted,
                                                    const KeySet& exit_keys,
                                                    std::string_view initial) {
  visible = std::min(visible, capacity);
  LineEditor editor(capacity, visible, accepted, initial);
  const std::uint8_t saved_attr = attr_;
  const std::uint16_t saved_shape = CursorShape();
  // While the field is edited it shows in swapped colours, with a block cursor in insert mode.
  SwapTextColours();
  keys::Key key;
  for (;;) {
    FastWrite(y, x, attr_, editor.Shown());
    machine_.video().text().SetCursor(x - 1 + static_cast<int>(editor.CursorColumn()), y - 1);
    SetCursorShape(InsertMode ? BlockCursorShape : NormalCursorShape);
    key = ReadKey();
    editor.Take(key.ch, key.code, InsertMode);
    // Enter, character 13, ends the field besides the codes in `exit_keys`; the ending key has
    // already gone to the editor.
    if (key.ch == 13 || exit_keys.Contains(key.code)) break;
  }
  attr_ = saved_attr;
  // The field is redrawn from the buffer's start in the saved attribute, its first `visible`
  // characters shown.
  FastWrite(y, x, attr_, std::string_view(editor.Buffer()).substr(0, visible));
  SetCursorShape(saved_shape);
  return {editor.Text(), key.code};
}

TextToolkit::YesNoChoice TextToolkit::ChooseYesNo(int x, int y, bool value) {
  WriteAt(x, y, texts::kYesNo);
  bool yes = value;
  KeyCodeValue code = kcNone;
  for (;;) {
    // "NO" stands four columns right of "YES". The current word shows in colours 15 on 4 and is
    // rewritten plainly after each key.
    const int at = yes ? x : x + 4;
    const std::string_view word = yes ? "YES" : "NO";
    WriteAtInColours(at, y, word, 15, 4);
    const keys::Key key = ReadKey();
    const char ch = UpCase(static_cast<char>(key.ch));
    code = key.code;
    WriteAt(at, y, word);
    if (ch == 'Y' || ch == 'N') {
      yes = ch == 'Y';
      code = kcEnter;
      break;
    }
    if (code == kcLeft || code == kcRight) {
      yes = !yes;
    } else if (code == kcUp || code == kcDown || code == kcEnter || code == kcEsc) {
      break;
    }
  }
  // Esc, Up and Down give back the starting value. The result is padded to six columns, e.g. "NO"
  // and four blanks.
  const bool keep = code == kcEsc || code == kcUp || code == kcDown;
  const bool result = keep ? value : yes;
  WriteAt(x, y, text::PadRight(result ? "YES" : "NO", 6));
  return {result, code};
}

}  // namespace korvane::update
