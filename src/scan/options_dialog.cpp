#include "scan/options_dialog.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "viruslist/virus_storage.h"

namespace korvane {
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
                             const OptionsLayout& layout, std::vector<OptionField> fields,
                             bool run_mode)
    : flags(fields.size() + 1),
      texts(fields.size() + 1),
      parts_(parts),
      x_(x),
      y_(y),
      layout_(layout),
      fields_(std::move(fields)),
      run_mode_(run_mode) {}

int OptionsDialog::LastField() const {
  const int last = static_cast<int>(fields_.size());
  return run_mode_ ? last : last - 1;
}

bool OptionsDialog::Reachable(int field) const {
  return field >= FirstField() && field <= LastField();
}

bool OptionsDialog::Available(int field) const {
  if (!Reachable(field)) return false;
  return !run_mode_ || !available || available(field);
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
  const OptionField& f = FieldAt(field);
  const int vx = ValueX();
  const int y = RowY(field);
  const bool open = Available(field);
  const int style = !open ? kDimmed : current ? kHighlight : kNormal;
  // The mark beside the current value.
  g.DrawLine(m, vx - 1, y, vx - 1, y + 7, current ? g.HighlightColours().bg : kDialogBackColour);
  const std::string label =
      GetMessage(layout_.window == kScanOptionsWindow ? kMsgScanLabels : kMsgCleanUpLabels, field);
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
  for (int field = 1; field <= static_cast<int>(fields_.size()); ++field) DrawField(field, false);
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

bool OptionsDialog::Act(int field) {
  const OptionField& f = FieldAt(field);
  KeyReader& keys = parts_.keys;
  const int y = RowY(field);
  const auto continues = [&](bool down_too) {
    const KeyCodeValue code = keys.KeyCode;
    return code == kcUp || (down_too && code == kcDown) || ItemOfKeyCode(code) > 0;
  };
  switch (f.kind) {
    case OptionKind::kDrive: {
      drive = parts_.dialogs.PickDrive(ValueX(), y, drive);
      local = parts_.config.Record.LocalDrives.view().find(drive) != std::string_view::npos;
      DrawAll();
      const KeyCodeValue code = keys.KeyCode;
      return code == kcDown || ItemOfKeyCode(code) > 0;
    }
    case OptionKind::kFlag:
      flags[static_cast<std::size_t>(field)] = !flags[static_cast<std::size_t>(field)];
      return false;
    case OptionKind::kText: {
      std::string& value = texts[static_cast<std::size_t>(field)];
      value = parts_.dialogs.EditField(ValueX(), y, f.capacity, kVisible, kOptionTextChars,
                                       FieldExitKeysMouse, value, kNormal);
      return continues(true);
    }
    case OptionKind::kPath: {
      std::string& value = texts[static_cast<std::size_t>(field)];
      value = NormalisePath(parts_.dialogs.EditField(
          ValueX(), y, f.capacity, kVisible, kOptionTextChars, FieldExitKeysMouse, value, kNormal));
      if (store_path) store_path(field, value);
      return continues(false);
    }
    case OptionKind::kVirus:
      DrawOkCancelTexts(kDimmed);
      DrawField(field, true);
      parts_.browser.BrowseVirusList(x_, y_ + 70, virus);
      DrawOkCancelTexts(kNormal);
      keys.KeyCode = kcNone;
      return false;
  }
  return false;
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
    if (!pending) keys.ReadKeyShowingState();
    keys.ClearZones();
    pending = false;
    DrawField(field, false);
    code = keys.KeyCode;
    bool act = code == kcEnter;
    if (code == kcUp || code == kcDown) {
      field = Step(field, code == kcUp ? -1 : 1);
    } else if (const int n = ItemOfKeyCode(code); n > 0) {
      if (Available(n)) {
        field = n;
        act = true;
      } else {
        keys.KeyCode = code = kcNone;
      }
    }
    if (act) {
      pending = Act(field);
      DrawField(field, false);
      code = keys.KeyCode;
    }
  } while (code != kcEsc && code != kcF10);
  parts_.windows.CloseWindow(x_, y_, layout_.window);
  return code == kcF10;
}

}  // namespace korvane
