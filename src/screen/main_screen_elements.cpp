// The elements of the main screen: menu titles, quick-key boxes, the status box,
// the information panel, and the information page.

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"

namespace korvane::screen {

using namespace keys;
namespace {

constexpr int kPanelTextX = 502;
constexpr int kPanelTextWidth = 128;

// A drive letter counts when its code lies above "@" (a blank means none).
bool IsDrive(char c) {
  // A blank (32) or any code up to "@" means no drive; "A" (65) and above count.
  return static_cast<std::uint8_t>(c) > 64;
}

}  // namespace

// For example, 5 characters in a width of 128 starting at 502: the text is 40 wide, so x is 502 +
// 44 = 546. Text wider than the field starts at x0.
int CentredX(int x0, int width, std::size_t n) {
  const int text_width = 8 * static_cast<int>(n);
  return text_width > width ? x0 : x0 + (width - text_width) / 2;
}

void Dialogs::DrawMenuTitle(int item, bool selected) {
  GraphicsScreen& g = graphics_;
  g.SetNormalColours(15, 1);
  g.SetHighlightColours(15, 4);
  // item counts from 1.
  const int x = kMenuTitleX[static_cast<std::size_t>(item - 1)];
  const std::string title = GetMessage(kMsgMenuTitles, item);
  const int n = static_cast<int>(title.size());
  // The bar runs from 2 pixels left of the title to just past its last glyph, in red when selected
  // and blue otherwise. An unselected title gets a 7-pixel underline under its first character.
  g.FillBar(machine_, x - 2, 1, x + 8 * n, 10, selected ? 4 : 1);
  g.DrawText(machine_, x, 2, title, selected ? 1 : 0);
  if (!selected) g.DrawLine(machine_, x, 10, x + 6, 10, 15);
}

void Dialogs::DrawQuickKeys(bool all_grey, KeyCodeValue running) {
  GraphicsScreen& g = graphics_;
  g.SetNormalColours(0, 15);
  g.SetHighlightColours(15, 4);
  for (int i = 1; i <= 4; ++i) {
    const int top = 144 + 14 * (i - 1);
    const char drive = settings_.QuickKeyDrive(i);
    // Grey style 2 is used when all boxes are greyed or the drive letter is not a drive.
    int style = all_grey || !IsDrive(drive) ? 2 : 0;
    g.FillBar(machine_, 498, top, 633, top + 9, 15);
    // Key codes F1 to F4 map to boxes 1 to 4. The running box is filled red and drawn in the
    // highlight style, even when it would otherwise be grey.
    if (running == kcF1 + i - 1) {
      g.FillBar(machine_, 498, top, 633, top + 9, 4);
      style = 1;
    }
    // The drive letter replaces the first "*" in the box's message.
    const std::string text = ReplaceFirst("*", std::string(1, drive), GetMessage(kMsgQuickKeys, i));
    g.DrawText(machine_, 502, 131 + 14 * i, text, style);
  }
}

void Dialogs::ShowStatus(std::string_view text) {
  GraphicsScreen& g = graphics_;
  g.SaveColours();
  g.SetNormalColours(0, 15);
  // The status line's 8 rows are wiped before the centred text goes on, so shorter text leaves no
  // remnants.
  g.FillBar(machine_, kPanelTextX, 18, kPanelTextX + kPanelTextWidth - 1, 25, 15);
  g.DrawText(machine_, CentredX(kPanelTextX, kPanelTextWidth, text.size()), 18, text, 0);
  g.RestoreColours();
}

void Dialogs::ClearPanel() {
  // Only the panel's text area above the picture, which starts at y 84, is cleared.
  graphics_.FillBar(machine_, 500, 35, 631, 82, 15);
}

void Dialogs::ShowPanelLine(int line, std::string_view text) {
  GraphicsScreen& g = graphics_;
  const std::string trimmed = text::Trim(text);
  const int y = 8 * line + 31;
  g.SaveColours();
  g.SetNormalColours(0, 15);
  g.FillBar(machine_, kPanelTextX, y, kPanelTextX + kPanelTextWidth - 1, y + 7, 15);
  g.DrawText(machine_, CentredX(kPanelTextX, kPanelTextWidth, trimmed.size()), y, trimmed, 0);
  g.RestoreColours();
}

void Dialogs::DrawInfoPage() {
  GraphicsScreen& g = graphics_;
  // The info page covers the output window with a white box and adds two small boxes for the key
  // labels.
  g.DrawBox(machine_, 3, 16, 492, 196, kDialogBackColour, kDialogTextColour);
  g.DrawBox(machine_, 381, 18, 484, 29, kDialogBackColour, kDialogTextColour);
  g.DrawBox(machine_, 381, 31, 484, 42, kDialogBackColour, kDialogTextColour);
  g.DrawText(machine_, 389, 20, GetMessage(kMsgListKey), 0);
  g.DrawText(machine_, 389, 33, GetMessage(kMsgReturnKey), 0);
}

}  // namespace korvane::screen
