#include "viruslist/virus_browser.h"

#include <algorithm>
#include <cmath>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "viruslist/virus_storage.h"

namespace korvane {
namespace {

using namespace screen;

constexpr int kRows = 7;
constexpr int kPageStep = 6;  // PgUp and PgDn move six rows, not seven
constexpr std::size_t kNameWidth = 30;

}  // namespace

class VirusBrowser::Browser {
 public:
  Browser(VirusBrowser& parts, int x, int y, std::uint16_t number)
      : parts_(parts), x_(x), y_(y), count_(parts.config_.VirusCount) {
    cursor_ = std::clamp<int>(number, 1, std::max<int>(count_, 1));
    top_ = TopFor(cursor_);
  }

  // Returns the key that ended it (kcF10 or kcEsc).
  KeyCodeValue Run();
  int Cursor() const { return cursor_; }

 private:
  // The cursor on the fourth row where it can be, the last page full.
  int TopFor(int cursor) const {
    int top = 1;
    if (cursor > 3) top = count_ - 3 >= cursor ? cursor - 3 : count_ - 6;
    return std::max(top, 1);
  }
  int RowY(int record) const { return y_ + 6 + 8 * (record - top_); }
  std::string Name(int record) const {
    if (record > count_) return std::string(kNameWidth, ' ');
    return text::PadRight(ReadVirusName(parts_.config_, static_cast<std::uint16_t>(record)),
                          kNameWidth);
  }
  void DrawRows();
  void Highlight(bool on);
  void MoveRows(int from_y, int to_y);

  VirusBrowser& parts_;
  int x_, y_;
  int count_;
  int cursor_ = 1;
  int top_ = 1;
};

void VirusBrowser::Browser::DrawRows() {
  for (int r = 0; r < kRows; ++r) {
    parts_.graphics_.DrawText(parts_.machine_, x_ + 16, y_ + 6 + 8 * r, Name(top_ + r), 0);
  }
}

void VirusBrowser::Browser::Highlight(bool on) {
  GraphicsScreen& g = parts_.graphics_;
  pc::Machine& m = parts_.machine_;
  const int colour = on ? kDialogTextColour : kDialogBackColour;
  const int row_y = RowY(cursor_);
  const double share = count_ > 1 ? 39.0 * (cursor_ - 1) / (count_ - 1) : 0.0;
  const int thumb_y = y_ + 13 + static_cast<int>(std::lround(share));
  g.FillBar(m, x_ + 14, row_y, x_ + 257, row_y + 7, colour);
  g.DrawText(m, x_ + 16, row_y, Name(cursor_), on ? 1 : 0);
  g.FillBar(m, x_ + 267, thumb_y, x_ + 276, thumb_y + 2, colour);
}

void VirusBrowser::Browser::MoveRows(int from_y, int to_y) {
  pc::Machine& m = parts_.machine_;
  const auto buffer = parts_.dialogs_.ImageBuffer();
  if (GraphicsScreen::SaveImage(m, x_ + 16, from_y, x_ + 255, from_y + 47, buffer)) {
    GraphicsScreen::RestoreImage(m, x_ + 16, to_y, buffer);
  }
}

KeyCodeValue VirusBrowser::Browser::Run() {
  KeyReader& keys = parts_.keys_;
  DrawRows();
  while (true) {
    keys.AddZoneColumn(x_ + 16, y_ + 6, x_ + 255, 8, kcItem1,
                       static_cast<KeyCodeValue>(kcItem1 + kRows - 1));
    keys.AddZone(x_ + 296, y_ + 43, x_ + 383, y_ + 50, 0, kcF10);
    keys.AddZone(x_ + 296, y_ + 56, x_ + 383, y_ + 63, 0, kcEsc);
    keys.AddZone(x_ + 264, y_ + 4, x_ + 279, y_ + 11, 0, kcPgUp);
    keys.AddZone(x_ + 264, y_ + 56, x_ + 279, y_ + 63, 0, kcPgDn);
    Highlight(true);
    // Keys typed ahead are dropped: a held arrow key must not run on.
    keys.FlushKeyboard();
    keys.ReadKeyShowingState();
    keys.ClearZones();
    Highlight(false);
    const KeyCodeValue code = keys.KeyCode;
    if (code == kcEsc || code == kcF10) return code;
    if (code == kcUp || code == kcDown) {
      const int step = code == kcUp ? -1 : 1;
      cursor_ = std::clamp(cursor_ + step, 1, std::max(count_, 1));
      if (cursor_ < top_ || cursor_ > top_ + kRows - 1) {
        top_ += step;
        // The six rows that stay visible move by one row; the new row is drawn
        // by the next highlight.
        if (step > 0) {
          MoveRows(y_ + 14, y_ + 6);
        } else {
          MoveRows(y_ + 6, y_ + 14);
        }
      }
    } else if (code == kcPgUp || code == kcPgDn) {
      top_ = std::clamp(top_ + (code == kcPgUp ? -kPageStep : kPageStep), 1,
                        std::max(count_ - kPageStep, 1));
      cursor_ = top_;
      DrawRows();
    } else if (const int n = ItemOfKeyCode(code); n >= 1 && n <= kRows) {
      cursor_ = std::min(top_ + n - 1, std::max(count_, 1));
    }
  }
}

void VirusBrowser::Browse(int x, int y, std::uint16_t& number) {
  const bool editor = x == kVirusEditorX && y == kVirusEditorY;
  windows_.OpenWindow(x, y, kVirusListWindow, true);
  if (!editor) {
    // A picker: Add, Edit and Remove are not offered.
    for (int k = 0; k < 3; ++k) {
      graphics_.DrawText(machine_, x + 296, y + 4 + 13 * k, GetMessage(kMsgListButtons, k + 1), 2);
    }
  }
  Browser browser(*this, x, y, number);
  const std::uint16_t started_on = number;
  if (browser.Run() == kcF10) {
    number = static_cast<std::uint16_t>(browser.Cursor());
    if (editor && number != started_on) config_.ConfigChanged = true;
  }
  windows_.CloseWindow(x, y, kVirusListWindow);
  keys_.KeyCode = kcNone;
}

}  // namespace korvane
