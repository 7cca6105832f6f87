/*
 * Runs the virus list browser. BrowserRun holds one visit's cursor, first visible row (top_) and
 * working count, and draws seven name rows with a highlight bar and a scroll-bar thumb. Its loop
 * reads keys until F10 or Esc. Browse opens the window and, in the editor, backs up the
 * configuration file before the run. After the run it takes the count and cursor into the
 * configuration on F10, or restores the backup on an editor Esc. The backup is deleted at the end
 * of every editor visit.
 */
#include "viruslist/virus_browser.h"

#include <algorithm>
#include <cmath>

#include "base/config.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"
#include "viruslist/virus_browser_run.h"
#include "viruslist/virus_form_values.h"
#include "viruslist/virus_storage.h"

namespace korvane {

using namespace keys;

using namespace screen;

BrowserRun::BrowserRun(VirusBrowser& b, int x, int y, std::uint16_t number, bool editor)
    : b_(b), x_(x), y_(y), editor_(editor), count_(b.config_.VirusCount) {
  // A start number of 0 becomes 1, and with an empty list max(count_, 1) keeps the cursor on 1.
  cursor_ = std::clamp<int>(number, 1, std::max<int>(count_, 1));
  top_ = BrowserTop(cursor_, count_);
}

// Padding to 30 characters lets a short name overwrite a longer one drawn before it on the same
// row.
std::string BrowserRun::NameShown(int record) const {
  return text::PadRight(ReadVirusName(b_.config_, static_cast<std::uint16_t>(record)), kNameWidth);
}

void BrowserRun::DrawRows() {
  for (int r = 0; r < kRows; ++r) {
    // Rows past the last record come back from Name as blanks, so a short list clears its lower
    // rows.
    b_.graphics_.DrawText(b_.machine_, x_ + 16, y_ + 6 + 8 * r, Name(top_ + r), 0);
  }
}

void BrowserRun::Highlight(bool on) {
  GraphicsScreen& g = b_.graphics_;
  pc::Machine& m = b_.machine_;
  const int colour = on ? kDialogTextColour : kDialogBackColour;
  const int row_y = RowY(cursor_);
  // The thumb travels over 39 pixels in proportion to the cursor. For example, with count 101 and
  // cursor 51, 39 * 50 / 100 = 19.5 rounds to 20, so the thumb sits at y_ + 33. With one record it
  // stays at the top.
  const double share = count_ > 1 ? 39.0 * (cursor_ - 1) / (count_ - 1) : 0.0;
  const int thumb_y = y_ + 13 + static_cast<int>(std::lround(share));
  // Turning the highlight off repaints the bar in the background colour and the name in style 0,
  // which erases the previous highlight.
  g.FillBar(m, x_ + 14, row_y, x_ + 257, row_y + 7, colour);
  g.DrawText(m, x_ + 16, row_y, Name(cursor_), on ? 1 : 0);
  g.FillBar(m, x_ + 267, thumb_y, x_ + 276, thumb_y + 2, colour);
}

void BrowserRun::MoveRows(int from_y, int to_y) {
  pc::Machine& m = b_.machine_;
  const auto buffer = b_.dialogs_.ImageBuffer();
  // The strip is 48 pixels high, six rows of 8, and is copied through the dialogs' image buffer.
  // If the save fails, nothing moves.
  if (GraphicsScreen::SaveImage(m, x_ + 16, from_y, x_ + 255, from_y + 47, buffer)) {
    GraphicsScreen::RestoreImage(m, x_ + 16, to_y, buffer);
  }
}

void BrowserRun::DrawKeyTexts(bool add, bool change) {
  // F1 depends on adding, while F2 and F3 both depend on the cursor being past the built-in
  // records. Unavailable keys are drawn in style 2.
  const bool available[] = {add, change, change};
  for (int k = 0; k < 3; ++k) {
    b_.graphics_.DrawText(b_.machine_, x_ + 296, y_ + 4 + 13 * k,
                          GetMessage(kMsgListButtons, k + 1), available[k] ? 0 : 2);
  }
}

KeyCodeValue BrowserRun::Run() {
  KeyReader& keys = b_.keys_;
  DrawRows();
  while (true) {
    // The zones are added again on every pass because ClearZones drops them after each key. A
    // click on row n gives kcItem1 + n - 1.
    keys.AddZoneColumn(x_ + 16, y_ + 6, x_ + 255, 8, kcItem1,
                       static_cast<KeyCodeValue>(kcItem1 + kRows - 1));
    if (editor_) keys.AddZoneColumn(x_ + 296, y_ + 4, x_ + 383, 13, kcF1, kcF3);
    keys.AddZone(x_ + 296, y_ + 43, x_ + 383, y_ + 50, 0, kcF10);
    keys.AddZone(x_ + 296, y_ + 56, x_ + 383, y_ + 63, 0, kcEsc);
    keys.AddZone(x_ + 264, y_ + 4, x_ + 279, y_ + 11, 0, kcPgUp);
    keys.AddZone(x_ + 264, y_ + 56, x_ + 279, y_ + 63, 0, kcPgDn);
    Highlight(true);
    // Records 1 to 30 are the built-in list: they stay as they are.
    if (editor_) DrawKeyTexts(CanAdd(), CanChange());
    // Keys typed ahead are dropped: a held arrow key must not run on.
    keys.FlushKeyboard();
    const KeyCodeValue code = keys.ReadKeyShowingState().code;
    keys.ClearZones();
    Highlight(false);
    // The zones are already cleared and the highlight is off, so the caller gets a plain list
    // back.
    if (code == kcEsc || code == kcF10) return code;
    if (code == kcUp || code == kcDown) {
      const int step = code == kcUp ? -1 : 1;
      // The cursor stops at 1 and at the last record instead of wrapping.
      cursor_ = std::clamp(cursor_ + step, 1, std::max(count_, 1));
      // Only when the cursor leaves the seven visible rows does the list scroll, one row at a
      // time.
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
      // For example, with count 20 and top 10, PgDn gives clamp(16, 1, 14) = 14. The cursor then
      // goes to the new first row.
      top_ = BrowserPageTop(top_, code == kcPgUp ? -kPageStep : kPageStep, count_);
      cursor_ = top_;
      DrawRows();
    } else if (const int n = ItemOfKeyCode(code); n >= 1 && n <= kRows) {
      // A click on a row below the last record puts the cursor on the last record.
      cursor_ = std::min(top_ + n - 1, std::max(count_, 1));
    } else if (editor_ && code == kcF1 && CanAdd()) {
      RecordForm(FormKind::kAdd);
    } else if (editor_ && (code == kcF2 || code == kcF3) && CanChange()) {
      RecordForm(code == kcF2 ? FormKind::kEdit : FormKind::kRemove);
    }
  }
}

void VirusBrowser::EditVirusList(std::uint16_t& number) {
  Browse(kVirusEditorX, kVirusEditorY, number, true);
}

void VirusBrowser::PickVirus(int x, int y, std::uint16_t& number) {
  Browse(x, y, number, false);
}

void VirusBrowser::Browse(int x, int y, std::uint16_t& number, bool editor) {
  windows_.OpenWindow(x, y, kVirusListWindow, true);
  if (editor) {
    // The backup is taken before any form can write a record, so that Esc can undo every change
    // made during the visit.
    BackupConfigFile(config_, virus_list_.BackupPath);
  } else {
    // A picker: Add, Edit and Remove are not offered.
    for (int k = 0; k < 3; ++k) {
      graphics_.DrawText(machine_, x + 296, y + 4 + 13 * k, GetMessage(kMsgListButtons, k + 1), 2);
    }
  }
  BrowserRun run(*this, x, y, number, editor);
  // The start record is kept so that, in the editor, moving the cursor alone still marks the
  // configuration as changed.
  const std::uint16_t started_on = number;
  if (run.Run() == kcF10) {
    const auto count = static_cast<std::uint16_t>(run.Count());
    const auto cursor = static_cast<std::uint16_t>(run.Cursor());
    // In the picker, the cursor alone does not count as a change.
    if (count != config_.VirusCount || run.Modified() || (editor && cursor != started_on)) {
      config_.ConfigChanged = true;
    }
    config_.VirusCount = count;
    number = cursor;
    // Removals must not leave the Clean Up virus or the shown one behind the
    // end of the list.
    ConfigRecord& r = config_.Record;
    // The Clean Up virus falls back to the last record. The shown record is reset to 0, which
    // ShowVirusInformation replaces with the Clean Up virus.
    if (r.CleanVirusNumber > count) r.CleanVirusNumber = count;
    if (virus_list_.InfoVirusNumber > count) virus_list_.InfoVirusNumber = 0;
  } else if (editor) {
    // Only the editor has anything to undo; a picker's Esc leaves the file untouched.
    RestoreConfigFile(config_, virus_list_.BackupPath);
  }
  // The backup is deleted after both the F10 path and the Esc path.
  if (editor) DeleteConfigBackup(config_, virus_list_.BackupPath);
  windows_.CloseWindow(x, y, kVirusListWindow);
}

}  // namespace korvane
