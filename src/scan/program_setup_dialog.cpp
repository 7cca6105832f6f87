#include "scan/program_setup_dialog.h"

#include <algorithm>
#include <array>

#include "base/config.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/file_ops.h"
#include "base/text/letter_sets.h"
#include "base/text/password_code.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "scan/field_row.h"
#include "scan/program_names.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

// Kept scrambled in the record: the working copy holds it in the clear.
constexpr ConfigValue kPasswordValue = {
    .text = [](const ConfigRecord& r) { return r.Password.view(); },
    .set_text = [](ConfigRecord& r, std::string_view text) { r.Password = text; },
    .decode = text::DecodePassword,
    .encode = [](std::string_view clear,
                 std::uint32_t seed) { return text::EncodePassword(clear, seed); }};

std::string NameChars(const ConfigRecord&) {
  return std::string(text::kNameChars);
}
// No letter can be in both drive lists; the quick keys take the drives of either.
std::string LocalLetters(const ConfigRecord& w) {
  return text::LettersNotIn(w.NetworkDrives.view());
}
std::string NetworkLetters(const ConfigRecord& w) {
  return text::LettersNotIn(w.LocalDrives.view());
}
std::string QuickKeyLetters(const ConfigRecord& w) {
  return text::SortedLetters(w.LocalDrives.str() + w.NetworkDrives.str());
}
std::string QuickKeyDrives(std::string_view typed) {
  return text::PadRight(text::SortedLetters(typed), 4);
}

constexpr MessageId Label(int item) {
  return {kMsgProgramLabels, item};
}
// A value is shown in 20 characters; the zones of the quick keys and the
// minutes are as wide as their values, so that they stay clear of the buttons
// beside them.
constexpr int kWideZone = 8 * 20;

constexpr FieldRow ProgramNameRow(MessageId label, const ConfigValue& value) {
  return {.label = label,
          .kind = FieldKind::kText,
          .value = &value,
          .capacity = 12,
          .visible = 12,
          .zone_width = kWideZone,
          .letters = NameChars,
          .tidy = NormaliseProgramName,
          .effect = ChangeEffect::kMovesPrograms};
}
constexpr FieldRow DriveListRow(MessageId label, const ConfigValue& value,
                                std::string (*letters)(const ConfigRecord&)) {
  return {.label = label,
          .kind = FieldKind::kText,
          .value = &value,
          .capacity = 26,
          .zone_width = kWideZone,
          .letters = letters,
          .tidy = text::SortedLetters};
}

// One row per field, in screen order.
constexpr std::array<FieldRow, 11> kRows = {{
    // A folder that holds nothing (or is not there) is not taken.
    {.label = Label(1),
     .kind = FieldKind::kText,
     .value = &kTextValue<&ConfigRecord::ProgramDir>,
     .capacity = 40,
     .zone_width = kWideZone,
     .letters = NameChars,
     .tidy = NormaliseProgramDir,
     .takes = text::DirectoryHasFiles,
     .effect = ChangeEffect::kMovesPrograms},
    ProgramNameRow(Label(2), kTextValue<&ConfigRecord::ScanProgram>),
    ProgramNameRow(Label(3), kTextValue<&ConfigRecord::NetScanProgram>),
    ProgramNameRow(Label(4), kTextValue<&ConfigRecord::CleanProgram>),
    // Never shown in the clear.
    {.label = Label(5),
     .kind = FieldKind::kText,
     .value = &kPasswordValue,
     .capacity = 10,
     .visible = 10,
     .zone_width = kWideZone,
     .letters = NameChars,
     .tidy = WithoutBlanks,
     .masked = true},
    // The lock needs a password to open it again; changing it alone does not
    // mark the configuration changed.
    {.label = Label(6),
     .kind = FieldKind::kFlag,
     .value = &kFlagValue<&ConfigRecord::OptionsLocked>,
     .shown = 3,
     .zone_width = kWideZone,
     .needs = &kPasswordValue,
     .effect = ChangeEffect::kQuiet},
    DriveListRow(Label(7), kTextValue<&ConfigRecord::LocalDrives>, LocalLetters),
    DriveListRow(Label(8), kTextValue<&ConfigRecord::NetworkDrives>, NetworkLetters),
    {.label = Label(9),
     .kind = FieldKind::kText,
     .value = &kTextValue<&ConfigRecord::QuickKeyDrives>,
     .capacity = 4,
     .visible = 4,
     .shown = 4,
     .zone_width = 8 * 4,
     .letters = QuickKeyLetters,
     .tidy = QuickKeyDrives},
    {.label = Label(10),
     .kind = FieldKind::kNumber,
     .value = &kNumberValue<&ConfigRecord::ColorSetting>,
     .reach = FieldReach::kNever},
    {.label = Label(11),
     .kind = FieldKind::kNumber,
     .value = &kNumberValue<&ConfigRecord::SaverMinutes>,
     .capacity = 2,
     .shown = 2,
     .most = 60,
     .zone_width = 8 * 2},
}};
// Every row edits a value of the record (the set-up has no target to pick): each
// row's value is used without a check.
constexpr int kFieldCount = static_cast<int>(kRows.size());

const FieldRow& Row(int field) {
  return kRows[static_cast<std::size_t>(field - 1)];
}
// A field shown only is passed over by the keys that lead onto it.
bool Editable(int field) {
  return field >= 1 && field <= kFieldCount && Row(field).reach != FieldReach::kNever;
}
// The nearest editable field that way; `field` itself when there is none.
int Step(int field, int direction) {
  for (int next = field + direction; next >= 1 && next <= kFieldCount; next += direction) {
    if (Editable(next)) return next;
  }
  return field;
}

constexpr int kValueX = 416;
constexpr int kOkCancelX = kProgramSetupX + 428;
constexpr int kOkCancelY = kProgramSetupY + 69;

int RowY(int field) {
  return kProgramSetupY + 8 * field - 4;
}

class SetupFields {
 public:
  SetupFields(pc::Machine& m, GraphicsScreen& g, KeyReader& k, Dialogs& d, ConfigRecord& w)
      : m_(m), g_(g), keys_(k), dialogs_(d), w_(w) {}

  // The label and the value; a field shown only has its value behind its label.
  void Draw(int field);
  void DrawValue(int field, int style);
  // Runs field `field`'s editor; the returned key decides where to go next.
  KeyCodeValue Edit(int field, pc::Dos& dos);

 private:
  KeyCodeValue EditFlag(int field);

  pc::Machine& m_;
  GraphicsScreen& g_;
  KeyReader& keys_;
  Dialogs& dialogs_;
  ConfigRecord& w_;
};

void SetupFields::Draw(int field) {
  if (Editable(field)) {
    g_.DrawText(m_, kProgramSetupX + 8, RowY(field), GetMessage(Row(field).label), 0);
  }
  DrawValue(field, 0);
}

// Each value padded to the width it is shown in, so a shorter value covers the
// longer one before it.
void SetupFields::DrawValue(int field, int style) {
  const FieldRow& row = Row(field);
  const std::string value = ValueText(row, w_, dialogs_);
  if (!Editable(field)) {
    g_.DrawText(m_, kProgramSetupX + 8, RowY(field), ShownBehindLabel(row, value), 2);
    return;
  }
  g_.DrawText(m_, kValueX, RowY(field), ShownIn(row, value), style);
}

KeyCodeValue SetupFields::EditFlag(int field) {
  const FieldRow& row = Row(field);
  const auto own_click = static_cast<KeyCodeValue>(kcItem1 + field - 1);
  while (true) {
    DrawValue(field, 1);
    const KeyCodeValue code = keys_.ReadKeyShowingState().code;
    if (code == kcEnter || code == own_click) {
      if (MayBeYes(row, w_)) row.value->set_yes(w_, !row.value->yes(w_));
    } else if (code == kcEsc || code == kcF10 || code == kcUp || code == kcDown ||
               ItemOfKeyCode(code) != 0) {
      DrawValue(field, 0);
      return code;
    }
  }
}

KeyCodeValue SetupFields::Edit(int field, pc::Dos& dos) {
  const FieldRow& row = Row(field);
  KeyCodeValue ended = kcNone;
  switch (row.kind) {
    case FieldKind::kFlag:
      return EditFlag(field);
    case FieldKind::kText:
      ended = EditTextRow(dialogs_, dos, kRows, field, kValueX, RowY(field), w_,
                          [this](int turned) { DrawValue(turned, 0); });
      break;
    case FieldKind::kNumber: {
      const EditedNumber edited =
          dialogs_.EditNumber(kValueX, RowY(field), row.capacity, 0, row.most, FieldExitKeysMouse,
                              row.value->number(w_), 0);
      row.value->set_number(w_, edited.value);
      ended = edited.key;
      break;
    }
    case FieldKind::kDrive:
    case FieldKind::kPath:
    case FieldKind::kList:
      break;
  }
  DrawValue(field, 0);
  return ended;
}

}  // namespace

void ProgramSetupDialog::Run() {
  ConfigRecord& r = config_.Record;
  ConfigRecord w = r;
  for (const FieldRow& row : kRows) LoadValue(*row.value, w, r);

  windows_.OpenWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow, true);
  SetupFields fields(machine_, graphics_, keys_, dialogs_, w);
  for (int f = 1; f <= kFieldCount; ++f) fields.Draw(f);
  for (int f = 1; f <= kFieldCount; ++f) {
    if (!Editable(f) || Row(f).zone_width == 0) continue;
    keys_.AddZone(kValueX, RowY(f), kValueX + Row(f).zone_width - 1, RowY(f) + 7, 0,
                  static_cast<KeyCodeValue>(kcItem1 + f - 1));
  }
  keys_.AddZone(kOkCancelX, kOkCancelY, kOkCancelX + 103, kOkCancelY + 11, 0, kcF10);
  keys_.AddZone(kOkCancelX, kOkCancelY + 13, kOkCancelX + 103, kOkCancelY + 24, 0, kcEsc);

  int field = Step(0, 1);
  KeyCodeValue code = kcNone;
  while (true) {
    code = fields.Edit(field, machine_.dos());
    if (code == kcEsc || code == kcF10) break;
    if (code == kcUp || code == kcDown) {
      field = Step(field, code == kcUp ? -1 : 1);
    } else if (const int n = ItemOfKeyCode(code); Editable(n)) {
      field = n;
    }
  }
  keys_.ClearZones();

  if (code == kcF10) {
    bool changed = false;
    bool programs_moved = false;
    for (const FieldRow& row : kRows) {
      if (!ValueDiffers(*row.value, w, r)) continue;
      changed = changed || row.effect == ChangeEffect::kChanges;
      programs_moved = programs_moved || row.effect == ChangeEffect::kMovesPrograms;
    }
    if (changed) config_.ConfigChanged = true;
    const auto seed = static_cast<std::uint32_t>(keys_.TimeOfDaySeconds() * 100);
    for (const FieldRow& row : kRows) StoreValue(*row.value, w, r, seed);
    config_.SaverDelay = r.SaverMinutes;
    if (programs_moved) {
      config_.LocatePrograms(search_path_);
      config_.ConfigChanged = true;
    }
  }
  windows_.CloseWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow);
}

}  // namespace korvane
