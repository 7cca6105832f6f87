#include "scan/options_dialog.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "viruslist/virus_storage.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

constexpr int kVisible = 20;
constexpr int kShortZoneWidth = 48;
constexpr int kFlagCellWidth = 24;
constexpr int kNormal = 0, kHighlight = 1, kDimmed = 2;

std::string Shown(std::string_view text) {
  return text::PadRight(text.substr(0, std::min<std::size_t>(text.size(), kVisible)), kVisible);
}

}  // namespace

std::string NormalisePath(std::string_view typed) {
  std::string path;
  for (const char c : typed) {
    if (c != ' ') path += c;
  }
  if (!path.empty() && path[0] != '\\') path.insert(0, 1, '\\');
  return path;
}

OptionsDialog::OptionsDialog(const OptionsDialogParts& parts, int x, int y,
                             const OptionsLayout& layout, std::span<const OptionRow> rows,
                             OptionsMode mode)
    : flags(rows.size() + 1),
      texts(rows.size() + 1),
      parts_(parts),
      x_(x),
      y_(y),
      layout_(layout),
      rows_(rows),
      mode_(mode) {
  ConfigRecord& r = parts.config.Record;
  for (std::size_t field = 1; field <= rows.size(); ++field) {
    const OptionRow& row = rows[field - 1];
    if (row.flag) flags[field] = row.flag(r);
    if (row.text) texts[field] = row.text(r);
  }
}

bool OptionsDialog::StoreRows(ConfigRecord& r) const {
  bool changed = false;
  for (std::size_t field = 1; field <= rows_.size(); ++field) {
    const OptionRow& row = rows_[field - 1];
    if (row.flag) {
      changed = changed || flags[field] != static_cast<bool>(row.flag(r));
      row.flag(r) = static_cast<bool>(flags[field]);
    }
    if (row.text && row.store_text) {
      changed = changed || texts[field] != row.text(r);
      row.store_text(r, texts[field]);
    }
  }
  return changed;
}

int OptionsDialog::LastField() const {
  const int last = static_cast<int>(rows_.size());
  return run_mode() ? last : last - 1;
}

bool OptionsDialog::Reachable(int field) const {
  return field >= FirstField() && field <= LastField();
}

bool OptionsDialog::Available(int field) const {
  if (!Reachable(field)) return false;
  if (!run_mode()) return true;
  switch (FieldAt(field).reach) {
    case OptionReach::kLocalDrive:
      return local;
    case OptionReach::kNetworkDrive:
      return !local;
    case OptionReach::kAnyDrive:
      break;
  }
  return true;
}

void OptionsDialog::DrawOkCancelTexts(int style) {
  GraphicsScreen& g = parts_.graphics;
  for (int k = 0; k < 2; ++k) {
    g.DrawText(parts_.machine, x_ + layout_.ok_cancel_dx + 8, y_ + 4 + 13 * k,
               GetMessage(k == 0 ? kMsgOkayKey : kMsgCancelKey), style);
  }
}

void OptionsDialog::DrawField(int field, bool current) {
  GraphicsScreen& g = parts_.graphics;
  pc::Machine& m = parts_.machine;
  const OptionRow& f = FieldAt(field);
  const int vx = ValueX();
  const int y = RowY(field);
  const bool open = Available(field);
  const int style = !open ? kDimmed : current ? kHighlight : kNormal;
  // The mark beside the current value.
  g.DrawLine(m, vx - 1, y, vx - 1, y + 7, current ? g.HighlightColours().bg : kDialogBackColour);
  const std::string label = GetMessage(layout_.label_section, field);
  if (!Reachable(field)) {
    // Set-up mode: the drive box and the path are shown but cannot be reached.
    if (f.kind == OptionKind::kPath) {
      g.DrawText(m, x_ + 8, y,
                 label + " " + texts[static_cast<std::size_t>(field)].substr(0, kVisible), kDimmed);
    } else {
      g.DrawText(m, x_ + 8, y, label, kDimmed);
      if (f.kind == OptionKind::kDrive) parts_.dialogs.DrawValueBox(vx, y, drive, kDimmed);
    }
    return;
  }
  g.DrawText(m, x_ + 8, y, label, open ? kNormal : kDimmed);
  switch (f.kind) {
    case OptionKind::kDrive:
      parts_.dialogs.DrawValueBox(vx, y, drive, style);
      break;
    case OptionKind::kFlag:
      g.FillBar(m, vx, y, vx + kFlagCellWidth - 1, y + 7, kDialogBackColour);
      g.DrawText(m, vx, y, parts_.dialogs.YesNoText[flags[static_cast<std::size_t>(field)] ? 1 : 0],
                 style);
      break;
    case OptionKind::kText:
    case OptionKind::kPath:
      g.DrawText(m, vx, y, Shown(texts[static_cast<std::size_t>(field)]), style);
      break;
    case OptionKind::kVirus:
      // An empty list has no name to show.
      g.DrawText(m, vx, y,
                 Shown(virus <= parts_.config.VirusCount ? ReadVirusName(parts_.config, virus)
                                                         : std::string()),
                 style);
      break;
  }
}

void OptionsDialog::DrawAll() {
  for (int field = 1; field <= static_cast<int>(rows_.size()); ++field) DrawField(field, false);
}

void OptionsDialog::RegisterZones() {
  KeyReader& keys = parts_.keys;
  for (int field = FirstField(); field <= LastField(); ++field) {
    const OptionKind kind = FieldAt(field).kind;
    const bool short_value = kind == OptionKind::kDrive || kind == OptionKind::kFlag;
    const int width = short_value ? kShortZoneWidth : layout_.long_zone_width;
    keys.AddZone(ValueX(), RowY(field), ValueX() + width - 1, RowY(field) + 7, 0,
                 static_cast<KeyCodeValue>(kcItem1 + field - 1));
  }
  const int bx = x_ + layout_.ok_cancel_dx + 8;
  keys.AddZone(bx, y_ + 4, bx + 87, y_ + 11, 0, kcF10);
  keys.AddZone(bx, y_ + 17, bx + 87, y_ + 24, 0, kcEsc);
}

int OptionsDialog::Step(int field, int direction) const {
  int next = field + direction;
  while (Reachable(next) && !Available(next)) next += direction;
  return text::ClampIntoRange(next, FirstField(), LastField());
}

OptionsDialog::Acted OptionsDialog::Act(int field, KeyCodeValue key) {
  const OptionRow& f = FieldAt(field);
  const int y = RowY(field);
  // The key that ended an editor: Up, (Down,) or a click on a field carry on.
  const auto continues = [](KeyCodeValue code, bool down_too) {
    return code == kcUp || (down_too && code == kcDown) || ItemOfKeyCode(code) > 0;
  };
  switch (f.kind) {
    case OptionKind::kDrive: {
      const PickedDrive picked = parts_.dialogs.PickDrive(ValueX(), y, drive);
      drive = picked.drive;
      local = parts_.config.Record.LocalDrives.view().find(drive) != std::string_view::npos;
      DrawAll();
      return {picked.key, picked.key == kcDown || ItemOfKeyCode(picked.key) > 0};
    }
    case OptionKind::kFlag:
      flags[static_cast<std::size_t>(field)] = !flags[static_cast<std::size_t>(field)];
      return {key, false};
    case OptionKind::kText: {
      std::string& value = texts[static_cast<std::size_t>(field)];
      EditedText edited = parts_.dialogs.EditField(
          ValueX(), y, f.capacity, kVisible, kOptionTextChars, FieldExitKeysMouse, value, kNormal);
      value = std::move(edited.text);
      return {edited.key, continues(edited.key, true)};
    }
    case OptionKind::kPath: {
      std::string& value = texts[static_cast<std::size_t>(field)];
      const EditedText edited = parts_.dialogs.EditField(
          ValueX(), y, f.capacity, kVisible, kOptionTextChars, FieldExitKeysMouse, value, kNormal);
      value = NormalisePath(edited.text);
      if (store_path) store_path(value);
      return {edited.key, continues(edited.key, false)};
    }
    case OptionKind::kVirus:
      DrawOkCancelTexts(kDimmed);
      DrawField(field, true);
      parts_.browser.PickVirus(x_, y_ + 70, virus);
      DrawOkCancelTexts(kNormal);
      return {kcNone, false};
  }
  return {key, false};
}

bool OptionsDialog::Run() {
  KeyReader& keys = parts_.keys;
  parts_.windows.OpenWindow(x_, y_, layout_.window, true);
  DrawAll();
  int field = FirstField();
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
      code = acted.key;
      DrawField(field, false);
    }
  } while (code != kcEsc && code != kcF10);
  parts_.windows.CloseWindow(x_, y_, layout_.window);
  return code == kcF10;
}

}  // namespace korvane
