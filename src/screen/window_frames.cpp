// The fixed frame and texts of each window kind.

#include "base/message_ids.h"
#include "base/message_table.h"
#include "pc/machine.h"
#include "screen/graphics_screen.h"
#include "screen/windows.h"

namespace korvane::screen {
namespace {

// The texts of a framed window: its message section and how many lines. The
// dialogs draw their labels themselves, each from its field row.
struct FrameTexts {
  int section;
  int lines;
  int ok_cancel_dx;  // DrawOkCancel at (x + dx, y + dy); dx 0: none
  int ok_cancel_dy;
};
constexpr FrameTexts kFrameTexts[] = {
    {0, 0, 352, 2},             // scan options
    {0, 0, 272, 2},             // Clean Up options
    {kMsgSetUpItems, 5, 0, 0},  // Set Up menu
    {0, 0, 428, 69},            // program set-up
};

constexpr char kUpTriangle[] = "\x1E";
constexpr char kDownTriangle[] = "\x1F";

}  // namespace

void WindowStore::DrawFrame(int x, int y, WindowKind kind) {
  GraphicsScreen& g = graphics_;
  pc::Machine& m = machine_;
  g.SetNormalColours(kDialogTextColour, kDialogBackColour);
  g.SetHighlightColours(kDialogBackColour, kDialogTextColour);
  const WindowShape& shape = ShapeOf(kind);
  if (kind != kVirusListWindow) {
    const FrameTexts& texts = kFrameTexts[kind];
    g.DrawBox(m, x, y, x + shape.width - 1, y + shape.height - 1, kDialogBackColour, 0);
    for (int i = 1; i <= texts.lines; ++i) {
      g.DrawText(m, x + 8, y + 8 * i - 4, GetMessage(texts.section, i), 0);
    }
    if (texts.ok_cancel_dx != 0) DrawOkCancel(x + texts.ok_cancel_dx, y + texts.ok_cancel_dy);
    return;
  }
  // The virus list: a list box with its scroll bar, three buttons, Okay and Cancel.
  g.DrawBox(m, x, y, x + 399, y + 67, kDialogBackColour, 0);
  g.DrawBox(m, x + 8, y + 4, x + 279, y + 63, kDialogBackColour, kDialogTextColour);
  g.FillBar(m, x + 264, y + 4, x + 279, y + 63, kDialogTextColour);
  g.DrawText(m, x + 268, y + 4, kUpTriangle, 1);
  g.DrawText(m, x + 268, y + 56, kDownTriangle, 1);
  g.FillBar(m, x + 266, y + 12, x + 277, y + 55, kDialogBackColour);
  for (int k = 0; k <= 2; ++k) {
    g.DrawBox(m, x + 288, y + 2 + 13 * k, x + 391, y + 13 + 13 * k, kDialogBackColour,
              kDialogTextColour);
    g.DrawText(m, x + 296, y + 4 + 13 * k, GetMessage(kMsgListButtons, k + 1), 0);
  }
  DrawOkCancel(x + 288, y + 41);
}

void WindowStore::DrawOkCancel(int x, int y) {
  GraphicsScreen& g = graphics_;
  for (int k = 0; k < 2; ++k) {
    const int top = y + 13 * k;
    g.DrawBox(machine_, x, top, x + 103, top + 11, kDialogBackColour, kDialogTextColour);
    g.DrawText(machine_, x + 8, top + 2, GetMessage(k == 0 ? kMsgOkayKey : kMsgCancelKey), 0);
  }
}

}  // namespace korvane::screen
