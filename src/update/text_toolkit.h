#pragma once
// The update utility's text-mode screen layer on the machine's 80 x 25 text
// screen: attributes in colour or monochrome, direct writes into the cells,
// frames, a text window with its own cursor for running output, the key reader,
// the one-line field editor, the YES/NO chooser, and the waits, which also watch
// for the break chord (both Shift keys, Ctrl and Alt) that ends the program.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_codes.h"
#include "pc/machine.h"

namespace korvane::update {

using keys::KeyCodeValue;
using keys::KeySet;

// Frame styles: 1 single lines, 2 double lines, 3 double horizontal and single vertical.
inline constexpr int kSingleFrame = 1;
inline constexpr int kDoubleFrame = 2;
inline constexpr int kMixedFrame = 3;

class TextToolkit {
 public:
  explicit TextToolkit(pc::Machine& machine) : machine_(machine) {}

  // --- attributes
  // Colour: fg + 16 * (bg AND 7), fg from 128 on blinking. Monochrome: bright,
  // reverse or normal by the colours asked for.
  void SetTextColours(int fg, int bg);
  // Foreground and background exchanged (bit 3 dropped, the blink bit kept).
  void SwapTextColours();
  std::uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(std::uint8_t attr) { attr_ = attr; }

  // --- writes on the whole screen (columns and rows from 1)
  void WriteAt(int x, int y, std::string_view text);
  void WriteAtInColours(int x, int y, std::string_view text, int fg, int bg);
  void DrawFrame(int x1, int y1, int x2, int y2, int style);

  // --- video layer (rows and columns from 1)
  void FastWrite(int row, int column, std::uint8_t attr, std::string_view text);
  void FillCells(int row, int column, int rows, int columns, std::uint8_t attr, char ch);
  std::vector<pc::TextCell> SaveCells(int row, int column, int rows, int columns) const;
  void RestoreCells(int row, int column, int rows, int columns,
                    const std::vector<pc::TextCell>& cells);
  void SetCursorShape(std::uint16_t shape);
  std::uint16_t CursorShape() const;

  // --- the text window: writes at its cursor wrap at its right edge and
  // scroll it at its bottom. Positions inside it count from 1.
  void Window(int x1, int y1, int x2, int y2);
  void WholeScreenWindow() { Window(1, 1, 80, 25); }
  void ClrScr();
  void GotoXY(int x, int y);
  int WhereX() const;
  int WhereY() const;
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});

  // --- keys and time
  // Waits for a key: its character (0 for an extended key) and its code.
  keys::Key ReadKey();
  // Time passes; the break chord is watched meanwhile.
  void Pause(unsigned ms);
  void Beep(unsigned hz, unsigned ms);

  // --- fields
  // Each field gives back its value and the key that ended it.
  struct EditedField {
    std::string text;
    keys::KeyCodeValue key = keys::kcNone;
  };
  struct YesNoChoice {
    bool yes = false;
    keys::KeyCodeValue key = keys::kcNone;  // "Y" or "N" end it as Enter
  };
  EditedField EditTextField(int x, int y, std::size_t capacity, std::size_t visible,
                            std::string_view accepted, const keys::KeySet& exit_keys,
                            std::string_view initial);
  YesNoChoice ChooseYesNo(int x, int y, bool value);

  // Start-up state.
  bool MonoScreen = false;
  bool SnowCheck = false;
  bool InsertMode = false;
  std::uint16_t StartCursorShape = pc::TextScreen::kNormalCursor;
  std::uint16_t NormalCursorShape = pc::TextScreen::kNormalCursor;
  std::uint16_t BlockCursorShape = 0x0007;

 private:
  void CheckBreakChord() const;
  void WriteChar(char c);
  void ScrollWindow();

  pc::Machine& machine_;
  std::uint8_t attr_ = 0x07;
  int win_x1_ = 1, win_y1_ = 1, win_x2_ = 80, win_y2_ = 25;
};

}  // namespace korvane::update
