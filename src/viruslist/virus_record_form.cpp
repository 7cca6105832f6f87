// The virus list editor's record form: the six fields of one record inside the
// browser window, for Add, Edit and Remove.

#include "base/config.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "base/virus_marks.h"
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

namespace {
// Labels and values are indexed from 1 to kFieldCount, so `values[k - 1]` holds field k, and the
// row clamp and mouse zones use the same range.
constexpr int kFieldCount = 6;
// The value column's offset from the window's left edge. Drawing, editing and the click zones all
// use it, so a click on a value lands on the field drawn there.
constexpr int kValueDx = 152;
}  // namespace

// Row k sits 8 pixels below row k-1, starting at y_ + 16 for field 1. The click zones start at the
// same place, with the same 8-pixel rows.
void BrowserRun::DrawFormValue(int k, const std::string& value) {
  b_.graphics_.DrawText(b_.machine_, x_ + kValueDx, y_ + 8 + 8 * k, value, 0);
}

// Edits field k of `r` in place and returns the key that ended the edit, so RecordForm can choose
// the next field. A k outside 1..6 edits nothing and returns kcNone.
KeyCodeValue BrowserRun::EditFormField(int k, VirusRecord& r) {
  Dialogs& d = b_.dialogs_;
  const int fx = x_ + kValueDx;
  const int fy = y_ + 8 + 8 * k;
  KeyCodeValue ended = kcNone;
  // `ended` is captured by reference, so whichever case runs leaves its exit key there for the
  // return.
  const auto edit = [&](int capacity, int visible, std::string_view chars,
                        std::string_view initial) {
    EditedText edited =
        d.EditField(fx, fy, capacity, visible, chars, FieldExitKeysMouse, initial, 0);
    ended = edited.key;
    return std::move(edited.text);
  };
  switch (k) {
    case 1:
      // The name holds up to 24 characters in a 16-cell window that scrolls. The form's first
      // drawing shows only its first 12.
      r.Name = edit(24, 16, VirusNameChars(), r.Name.view());
      break;
    case 2: {
      const std::string initial = IdForEditing(r.VirusId.view());
      // The ID is stored in one form and edited in another. The bar blanks the old value up to x_
      // + 247, and afterwards the stored form is redrawn padded to 12 columns so nothing left over
      // by the edit field stays visible.
      b_.graphics_.FillBar(b_.machine_, fx, fy, x_ + 247, fy + 7, 15);
      r.VirusId = IdFromEditing(edit(10, 10, VirusIdChars(), initial));
      DrawFormValue(k, text::PadRight(r.VirusId.view(), 12));
      break;
    }
    case 3:
      r.Disinfector = edit(12, 12, VirusTextChars(), r.Disinfector.view());
      break;
    case 4:
      // The characteristic bits are edited as ten cells that accept only '.' and 'X'. They are
      // turned back into bits and redrawn from those bits.
      r.Characteristics =
          MarksToCharacteristics(edit(10, 10, ".X", MarksForEditing(r.Characteristics)));
      DrawFormValue(k, CharacteristicsToMarks(r.Characteristics));
      break;
    case 5:
      r.SizeIncrease = edit(12, 12, VirusTextChars(), r.SizeIncrease.view());
      break;
    case 6:
      // The damage bits are edited as up to six letters from kDamageLetters, then redrawn padded
      // to six cells.
      r.Damage = LettersToDamage(edit(6, 6, kDamageLetters, DamageToLetters(r.Damage)));
      DrawFormValue(k, text::PadRight(DamageToLetters(r.Damage), 6));
      break;
    default:
      break;
  }
  return ended;
}

// Draws the form over the browser window and reads record cursor_ unless adding. It loops over
// field edits until F10 or Esc. F10 writes or removes the record and moves the cursor. Either key
// ends by reopening the list window and redrawing its rows.
void BrowserRun::RecordForm(FormKind kind) {
  GraphicsScreen& g = b_.graphics_;
  pc::Machine& m = b_.machine_;
  KeyReader& keys = b_.keys_;
  Config& config = b_.config_;
  DrawKeyTexts(false, false);
  g.FillBar(m, x_ + 8, y_ + 4, x_ + 279, y_ + 13, kDialogTextColour);
  g.FillBar(m, x_ + 8, y_ + 14, x_ + 279, y_ + 63, kDialogBackColour);
  g.DrawText(m, x_ + 16, y_ + 5, GetMessage(kMsgFormTitles, static_cast<int>(kind)), 1);

  VirusRecord record;  // an added record starts from zero bytes
  if (kind != FormKind::kAdd) {
    config.OpenConfigFile();
    ReadVirusRecord(config.File(), static_cast<std::uint16_t>(cursor_), record);
    config.CloseConfigFile();
  }
  const std::string values[kFieldCount] = {
      record.Name.str().substr(0, 12), record.VirusId.str(),
      record.Disinfector.str(),        CharacteristicsToMarks(record.Characteristics),
      record.SizeIncrease.str(),       DamageToLetters(record.Damage)};
  for (int k = 1; k <= kFieldCount; ++k) {
    g.DrawText(m, x_ + 8, y_ + 8 + 8 * k, GetMessage(kMsgFormLabels, k) + " " + values[k - 1], 0);
  }
  // Six 8-pixel rows give kcItem1 to kcItem1 + 5, which ItemOfKeyCode turns back into fields 1 to
  // 6.
  keys.AddZoneColumn(x_ + kValueDx, y_ + 16, x_ + 279, 8, kcItem1,
                     static_cast<KeyCodeValue>(kcItem1 + kFieldCount - 1));
  keys.AddZone(x_ + 296, y_ + 43, x_ + 383, y_ + 50, 0, kcF10);
  keys.AddZone(x_ + 296, y_ + 56, x_ + 383, y_ + 63, 0, kcEsc);

  int k = 1;
  KeyCodeValue code = kcNone;
  do {
    // Remove edits nothing. `continue` in a do-while goes straight to the condition, so only Esc
    // or F10 ends the wait.
    if (kind == FormKind::kRemove) {
      code = keys.ReadKeyShowingState().code;
      continue;
    }
    code = EditFormField(k, record);
    if (code == kcEnter || code == kcDown) {
      ++k;
    } else if (code == kcUp) {
      --k;
    } else if (const int n = ItemOfKeyCode(code); n >= 1) {
      k = n;
    }
    // Up on field 1 stays on 1, and Enter or Down on field 6 stays on 6. The form never wraps
    // around.
    k = text::ClampIntoRange(k, 1, kFieldCount);
  } while (code != kcEsc && code != kcF10);
  keys.ClearZones();

  // Esc leaves the file and the cursor untouched. Only F10 applies the form.
  if (code == kcF10) {
    auto cursor = static_cast<std::uint16_t>(cursor_);
    auto count = static_cast<std::uint16_t>(count_);
    if (kind == FormKind::kRemove) {
      // RemoveVirusRecord moves later records down and updates `cursor` and `count` through its
      // reference parameters.
      RemoveVirusRecord(config, cursor, count);
    } else if (RecordIsComplete(record)) {
      // An added record goes behind the last one, and the cursor onto it.
      if (kind == FormKind::kAdd) cursor = ++count;
      config.OpenConfigFile();
      WriteVirusRecord(config.File(), cursor, record);
      config.CloseConfigFile();
    }
    cursor_ = cursor;
    count_ = count;
    // The top row is recomputed so the moved cursor stays within the visible rows.
    top_ = BrowserTop(cursor_, count_);
    modified_ = true;
  }
  // Reopening the list window paints over the form before DrawRows fills in the list again.
  b_.windows_.OpenWindow(x_, y_, kVirusListWindow, false);
  DrawRows();
}

}  // namespace korvane
