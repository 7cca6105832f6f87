/*
 * Runs a modal options window over a table of FieldRow entries, numbered from 1. The constructor
 * copies the configuration record into working_ and loads each bound row's value into it. Run
 * draws every field and then loops: it marks the current field, registers click zones for the
 * reachable fields and the two buttons, reads a key, and moves with Up/Down through Step or jumps
 * to a clicked field. Enter or a click calls Act, and the key that ended an editor may be fed
 * straight back into the loop without a new read. The loop ends on Esc or F10, and StoreRows then
 * copies the working values into a record the caller passes.
 */
#include "scan/options_dialog.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "viruslist/virus_storage.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

// Text styles for the drawing calls; Act also hands kNormal to the editors.
constexpr int kNormal = 0, kHighlight = 1, kDimmed = 2;

}  // namespace

OptionsDialog::OptionsDialog(const OptionsDialogParts& parts, int x, int y,
                             const OptionsLayout& layout, std::span<const FieldRow> rows,
                             OptionsMode mode)
    : parts_(parts),
      x_(x),
      y_(y),
      layout_(layout),
      rows_(rows),
      mode_(mode),
      working_(parts.config.Record) {
  // Rows without a value binding are skipped, both here and in StoreRows.
  for (const FieldRow& row : rows) {
    if (row.value) LoadValue(*row.value, working_, parts.config.Record);
  }
}

bool OptionsDialog::StoreRows(ConfigRecord& r) const {
  bool changed = false;
  for (const FieldRow& row : rows_) {
    if (!row.value) continue;
    // Once a change has been found, ValueDiffers is not called again, but StoreValue still runs
    // for every row.
    changed = changed || ValueDiffers(*row.value, working_, r);
    StoreValue(*row.value, working_, r, 0);
  }
  return changed;
}

bool OptionsDialog::Reachable(int field) const {
  // Field numbers run from 1 to FieldCount. Field 0 and anything past the end are unreachable,
  // which lets Run start Step from 0.
  if (field < 1 || field > FieldCount()) return false;
  const FieldRow& row = FieldAt(field);
  if (row.reach == FieldReach::kNever) return false;
  // In set-up mode, drive and path rows are out of reach whatever their reach setting says.
  return run_mode() || (row.kind != FieldKind::kDrive && row.kind != FieldKind::kPath);
}

bool OptionsDialog::Available(int field) const {
  if (!Reachable(field)) return false;
  if (!run_mode()) return true;
  // In run mode, a row tied to local or network drives opens only when `local` matches it; picking
  // a network drive closes the kLocalDrive rows.
  switch (FieldAt(field).reach) {
    case FieldReach::kLocalDrive:
      return local;
    case FieldReach::kNetworkDrive:
      return !local;
    case FieldReach::kAlways:
    case FieldReach::kNever:
      break;
  }
  return true;
}

std::string OptionsDialog::TextOf(const FieldRow& row) const {
  switch (row.kind) {
    case FieldKind::kDrive:
      return std::string(1, drive);
    case FieldKind::kPath:
      return path;
    case FieldKind::kList:
      // An empty list has no name to show.
      return virus <= parts_.config.VirusCount ? ReadVirusName(parts_.config, virus)
                                               : std::string();
    case FieldKind::kFlag:
    case FieldKind::kText:
    case FieldKind::kNumber:
      break;
  }
  return ValueText(row, working_, parts_.dialogs);
}

void OptionsDialog::DrawOkCancelTexts(int style) {
  GraphicsScreen& g = parts_.graphics;
  for (int k = 0; k < 2; ++k) {
    // The two texts are 13 pixels apart, at y_+4 and y_+17, the same rows as the click zones in
    // RegisterZones.
    g.DrawText(parts_.machine, x_ + layout_.ok_cancel_dx + 8, y_ + 4 + 13 * k,
               GetMessage(k == 0 ? kMsgOkayKey : kMsgCancelKey), style);
  }
}

void OptionsDialog::DrawField(int field, bool current) {
  GraphicsScreen& g = parts_.graphics;
  pc::Machine& m = parts_.machine;
  const FieldRow& f = FieldAt(field);
  const int vx = ValueX();
  const int y = RowY(field);
  const bool open = Available(field);
  // Dimmed takes precedence over highlighted.
  const int style = !open ? kDimmed : current ? kHighlight : kNormal;
  // The mark beside the current value.
  g.DrawLine(m, vx - 1, y, vx - 1, y + 7, current ? g.HighlightColours().bg : kDialogBackColour);
  const std::string label = GetMessage(f.label);
  if (!Reachable(field)) {
    // Shown but out of reach (the drive and the path in set-up mode): dimmed,
    // a value other than the drive's right behind its label.
    if (f.kind == FieldKind::kDrive) {
      g.DrawText(m, x_ + 8, y, label, kDimmed);
      parts_.dialogs.DrawValueBox(vx, y, drive, kDimmed);
    } else {
      g.DrawText(m, x_ + 8, y, ShownBehindLabel(f, TextOf(f)), kDimmed);
    }
    return;
  }
  g.DrawText(m, x_ + 8, y, label, open ? kNormal : kDimmed);
  switch (f.kind) {
    case FieldKind::kDrive:
      parts_.dialogs.DrawValueBox(vx, y, drive, style);
      break;
    case FieldKind::kFlag:
      // Clears 8 * shown pixels before drawing, so a shorter text does not leave pixels of a
      // longer one behind.
      g.FillBar(m, vx, y, vx + 8 * f.shown - 1, y + 7, kDialogBackColour);
      g.DrawText(m, vx, y, TextOf(f), style);
      break;
    case FieldKind::kText:
    case FieldKind::kPath:
    case FieldKind::kNumber:
    case FieldKind::kList:
      g.DrawText(m, vx, y, ShownIn(f, TextOf(f)), style);
      break;
  }
}

void OptionsDialog::DrawAll() {
  // Every field is drawn as not current; Run then marks the current one.
  for (int field = 1; field <= FieldCount(); ++field) DrawField(field, false);
}

void OptionsDialog::RegisterZones() {
  KeyReader& keys = parts_.keys;
  for (int field = 1; field <= FieldCount(); ++field) {
    const int width = FieldAt(field).zone_width;
    // Unreachable fields and fields with zero zone width get no zone, so they cannot be clicked.
    if (!Reachable(field) || width == 0) continue;
    // A click on field n yields kcItem1 + n - 1, which Run turns back into n through
    // ItemOfKeyCode.
    keys.AddZone(ValueX(), RowY(field), ValueX() + width - 1, RowY(field) + 7, 0,
                 static_cast<KeyCodeValue>(kcItem1 + field - 1));
  }
  const int bx = x_ + layout_.ok_cancel_dx + 8;
  // Both buttons are 88 pixels wide, and their clicks give the same codes as F10 and Esc.
  keys.AddZone(bx, y_ + 4, bx + 87, y_ + 11, 0, kcF10);
  keys.AddZone(bx, y_ + 17, bx + 87, y_ + 24, 0, kcEsc);
}

int OptionsDialog::Step(int field, int direction) const {
  // Skips unavailable fields: from field 2 going down, with 3 dimmed and 4 open, the result is 4.
  // At either end, the start field is returned.
  for (int next = field + direction; next >= 1 && next <= FieldCount(); next += direction) {
    if (Available(next)) return next;
  }
  return field;
}

OptionsDialog::Acted OptionsDialog::Act(int field, KeyCodeValue key) {
  const FieldRow& f = FieldAt(field);
  const int y = RowY(field);
  // The key that ended an editor: Up, (Down,) or a click on a field carry on.
  const auto continues = [](KeyCodeValue code, bool down_too) {
    // Used by the text and number editors (Up, Down or a field click) and the path editor (Up or a
    // field click).
    return code == kcUp || (down_too && code == kcDown) || ItemOfKeyCode(code) > 0;
  };
  switch (f.kind) {
    case FieldKind::kDrive: {
      const PickedDrive picked = parts_.dialogs.PickDrive(ValueX(), y, drive);
      drive = picked.drive;
      // `local` follows whether LocalDrives contains the letter. Every field is redrawn because
      // their availability may have changed.
      local = parts_.config.Record.LocalDrives.view().find(drive) != std::string_view::npos;
      DrawAll();
      // After a drive pick, Down or a field click carries on; Up does not.
      return {picked.key, picked.key == kcDown || ItemOfKeyCode(picked.key) > 0};
    }
    case FieldKind::kFlag:
      // The flag flips, in either direction, only when MayBeYes holds for the working record.
      if (MayBeYes(f, working_)) f.value->set_yes(working_, !f.value->yes(working_));
      return {key, false};
    case FieldKind::kText: {
      const KeyCodeValue ended =
          EditTextRow(parts_.dialogs, parts_.machine.dos(), rows_, field, ValueX(), y, working_,
                      [this](int turned) { DrawField(turned, false); });
      return {ended, continues(ended, true)};
    }
    case FieldKind::kNumber: {
      const EditedNumber edited =
          parts_.dialogs.EditNumber(ValueX(), y, f.capacity, 0, f.most, FieldExitKeysMouse,
                                    f.value->number(working_), kNormal);
      f.value->set_number(working_, edited.value);
      return {edited.key, continues(edited.key, true)};
    }
    case FieldKind::kPath: {
      const EditedText edited =
          parts_.dialogs.EditField(ValueX(), y, f.capacity, f.visible, f.letters(working_),
                                   FieldExitKeysMouse, path, kNormal);
      // When the row has a tidy function, it rewrites the text before the text is kept and handed
      // to store_path.
      path = f.tidy ? f.tidy(edited.text) : edited.text;
      if (store_path) store_path(path);
      return {edited.key, continues(edited.key, false)};
    }
    case FieldKind::kList:
      DrawOkCancelTexts(kDimmed);
      DrawField(field, true);
      parts_.browser.PickVirus(x_, y_ + 70, virus);
      DrawOkCancelTexts(kNormal);
      // kcNone ends nothing and leaves nothing pending, so the loop reads a fresh key.
      return {kcNone, false};
  }
  return {key, false};
}

bool OptionsDialog::Run() {
  KeyReader& keys = parts_.keys;
  parts_.windows.OpenWindow(x_, y_, layout_.window, true);
  DrawAll();
  // Starts at the first available field.
  int field = Step(0, 1);
  bool pending = false;
  KeyCodeValue code = kcNone;
  do {
    DrawField(field, true);
    RegisterZones();
    // A key that ended a field's editor and is to be acted on is not read again.
    if (!pending) code = keys.ReadKeyShowingState().code;
    keys.ClearZones();
    pending = false;
    DrawField(field, false);
    // A click on an available field moves there and acts at once; a click on an unavailable one is
    // dropped as kcNone.
    bool act = code == kcEnter;
    if (code == kcUp || code == kcDown) {
      field = Step(field, code == kcUp ? -1 : 1);
    } else if (const int n = ItemOfKeyCode(code); n > 0) {
      if (Available(n)) {
        field = n;
        act = true;
      } else {
        code = kcNone;
      }
    }
    if (act) {
      const Acted acted = Act(field, code);
      pending = acted.pending;
      // If an editor ended on Esc or F10, the dialog ends with it.
      code = acted.key;
      DrawField(field, false);
    }
  } while (code != kcEsc && code != kcF10);
  parts_.windows.CloseWindow(x_, y_, layout_.window);
  // Only F10 counts as confirmed.
  return code == kcF10;
}

}  // namespace korvane
