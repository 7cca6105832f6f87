// One update run on the screen: its progress in the output area, the imported
// names in the side panel.

#include "base/text/text_ops.h"
#include "update/update_text.h"
#include "update/update_texts.h"
#include "update/update_utility.h"

namespace korvane::update {
namespace {

// The output area and the side panel of imported names.
constexpr int kOutX1 = 3, kOutY1 = 13, kOutX2 = 78, kOutY2 = 23;
// The panel's columns 60 to 79 lie over the right end of the output area, which stops at column
// 78, and its last row 24 is one below the output area's.
constexpr int kPanelX1 = 60, kPanelY1 = 13, kPanelX2 = 79, kPanelY2 = 24;

}  // namespace

void UpdateUtility::RunUpdate() {
  screen.SetTextColours(14, 0);
  screen.Window(kOutX1, kOutY1, kOutX2, kOutY2);
  screen.ClrScr();
  // Each run's names start again at the panel's top-left corner.
  panel_x_ = panel_y_ = 1;
  screen.SetCursorShape(screen.StartCursorShape);

  // Cleared before the steps because ReportUpdateError sets it while they run. The success line is
  // then kept only when no error was reported.
  UpdateFailed = false;
  // The steps write their progress through this object's RunOutput members into the output window
  // set just above.
  steps.Run(FilesOfRun(ConfigPath + ConfigName.str(), ListPath + ListName.str()), Filters, *this);
  if (!UpdateFailed) result_line_ = texts::kUpdated;

  screen.SetCursorShape(pc::TextScreen::kHiddenCursor);
  screen.WholeScreenWindow();
  screen.SetTextColours(15, 0);
}

void UpdateUtility::ShowStartNote() {
  if (start_note_.empty()) return;
  screen.SetTextColours(14, 0);
  screen.Window(kOutX1, kOutY1, kOutX2, kOutY2);
  screen.WriteLn(start_note_);
  screen.WholeScreenWindow();
  screen.SetTextColours(15, 0);
}

void UpdateUtility::ReportUpdateError(std::string_view message) {
  screen.WriteLn();
  // Kept so that Run can still show the line after the screen has gone.
  result_line_ = message;
  screen.WriteLn(message);
  screen.Beep(1000, 750);
  screen.WriteLn();
  // MenuLoop reads this after the run and moves the highlight to "Change Settings".
  UpdateFailed = true;
}

void UpdateUtility::ShowCount(unsigned n) {
  // The cursor is saved and put back so that each count overwrites the one before it in the same
  // four-character field.
  const int x = screen.WhereX();
  const int y = screen.WhereY();
  screen.SetCursorShape(pc::TextScreen::kHiddenCursor);
  screen.Write(text::IntToText(static_cast<long>(n), 4));
  screen.Pause(10);
  screen.GotoXY(x, y);
  screen.SetCursorShape(screen.StartCursorShape);
}

void UpdateUtility::ShowImportedName(std::string_view name) {
  // The output window's colours and cursor are saved before switching to the panel, and restored
  // at the end.
  const std::uint8_t attr = screen.TextAttr();
  const int x = screen.WhereX();
  const int y = screen.WhereY();
  screen.Window(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
  screen.GotoXY(panel_x_, panel_y_);
  screen.SetTextColours(10, 0);
  // At most 19 characters go into the panel's 20 columns.
  screen.WriteLn(name.substr(0, 19));
  // Where the name left the cursor becomes the panel cursor, so the next name goes on the
  // following line.
  panel_x_ = screen.WhereX();
  panel_y_ = screen.WhereY();
  screen.Window(kOutX1, kOutY1, kOutX2, kOutY2);
  screen.GotoXY(x, y);
  screen.SetTextAttr(attr);
}

}  // namespace korvane::update
