#include "scan/program_setup_dialog.h"

#include <array>

#include "base/config.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/file_ops.h"
#include "base/text/letter_sets.h"
#include "base/text/password_code.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "scan/program_names.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

enum Field : int {
  kDirField = 1,
  kScanNameField = 2,
  kNetScanNameField = 3,
  kCleanNameField = 4,
  kPasswordField = 5,
  kLockField = 6,
  kLocalField = 7,
  kNetworkField = 8,
  kQuickKeyField = 9,
  kColorField = 10,
  kSaverField = 11,
};
constexpr int kFieldCount = 11;

// The dialog's working copies.
struct Working {
  std::string dir, scan, net_scan, clean, password;
  bool locked = false;
  std::string local, network, quick;
  int color = 0;
  int saver = 0;
};

// What a changed value does on F10: marks the configuration changed, moves
// the programs (they are sought again), or neither (the lock).
enum class Effect { kChanges, kMovesPrograms, kQuiet };

// A field's value between the record and the working copies.
struct ValueAccess {
  void (*load)(Working&, const ConfigRecord&);
  bool (*differs)(const Working&, const ConfigRecord&);
  void (*store)(const Working&, ConfigRecord&, std::uint32_t seed);
};
template <auto W, auto R>
constexpr ValueAccess TextValue() {
  return {[](Working& w, const ConfigRecord& r) { w.*W = (r.*R).str(); },
          [](const Working& w, const ConfigRecord& r) { return w.*W != (r.*R).view(); },
          [](const Working& w, ConfigRecord& r, std::uint32_t) { r.*R = w.*W; }};
}
template <auto W, auto R>
constexpr ValueAccess NumberValue() {
  return {[](Working& w, const ConfigRecord& r) { w.*W = r.*R; },
          [](const Working& w, const ConfigRecord& r) { return w.*W != r.*R; },
          [](const Working& w, ConfigRecord& r, std::uint32_t) {
            r.*R = static_cast<std::uint16_t>(w.*W);
          }};
}
constexpr ValueAccess kLockValue = {
    [](Working& w, const ConfigRecord& r) { w.locked = r.OptionsLocked; },
    [](const Working& w, const ConfigRecord& r) { return w.locked != r.OptionsLocked; },
    [](const Working& w, ConfigRecord& r, std::uint32_t) { r.OptionsLocked = w.locked; }};
// Kept scrambled: compared in the clear, scrambled anew with every store.
constexpr ValueAccess kPasswordValue = {
    [](Working& w, const ConfigRecord& r) { w.password = text::DecodePassword(r.Password.view()); },
    [](const Working& w, const ConfigRecord& r) {
      return w.password != text::DecodePassword(r.Password.view());
    },
    [](const Working& w, ConfigRecord& r, std::uint32_t seed) {
      r.Password = text::EncodePassword(w.password, seed);
    }};

// One row per field, in screen order (the label is the item of the same
// number): how many characters its editor takes and shows, how wide its click
// zone is, what a change does, and the record's value behind it. The zones of
// the quick keys and the minutes are as wide as their values, so that they
// stay clear of the buttons beside them.
struct SetupRow {
  int capacity;    // characters the editor takes; 0: not edited as text
  int visible;     // characters shown while editing
  int zone_chars;  // width of the click zone; 0: no zone (shown only)
  Effect effect;
  ValueAccess value;
};
constexpr std::array<SetupRow, kFieldCount> kRows = {{
    {40, 20, 20, Effect::kMovesPrograms, TextValue<&Working::dir, &ConfigRecord::ProgramDir>()},
    {12, 12, 20, Effect::kMovesPrograms, TextValue<&Working::scan, &ConfigRecord::ScanProgram>()},
    {12, 12, 20, Effect::kMovesPrograms,
     TextValue<&Working::net_scan, &ConfigRecord::NetScanProgram>()},
    {12, 12, 20, Effect::kMovesPrograms, TextValue<&Working::clean, &ConfigRecord::CleanProgram>()},
    {10, 10, 20, Effect::kChanges, kPasswordValue},
    {0, 0, 20, Effect::kQuiet, kLockValue},
    {26, 20, 20, Effect::kChanges, TextValue<&Working::local, &ConfigRecord::LocalDrives>()},
    {26, 20, 20, Effect::kChanges, TextValue<&Working::network, &ConfigRecord::NetworkDrives>()},
    {4, 4, 4, Effect::kChanges, TextValue<&Working::quick, &ConfigRecord::QuickKeyDrives>()},
    {0, 0, 0, Effect::kChanges, NumberValue<&Working::color, &ConfigRecord::ColorSetting>()},
    {2, 2, 2, Effect::kChanges, NumberValue<&Working::saver, &ConfigRecord::SaverMinutes>()},
}};
const SetupRow& Row(int field) {
  return kRows[static_cast<std::size_t>(field - 1)];
}

constexpr int kValueX = 416;
constexpr int kShownWidth = 20;
constexpr int kOkCancelX = kProgramSetupX + 428;
constexpr int kOkCancelY = kProgramSetupY + 69;

int RowY(int field) {
  return kProgramSetupY + 8 * field - 4;
}

class SetupFields {
 public:
  SetupFields(pc::Machine& m, GraphicsScreen& g, KeyReader& k, Dialogs& d, Working& w)
      : m_(m), g_(g), keys_(k), dialogs_(d), w_(w) {}

  void DrawValue(int field, int style);
  // Runs field `field`'s editor; the returned key decides where to go next.
  KeyCodeValue Edit(int field, pc::Dos& dos);

 private:
  std::string Shown(int field) const;
  std::string EditText(int field, std::string_view chars, const std::string& initial,
                       bool masked = false);
  KeyCodeValue EditLock();

  pc::Machine& m_;
  GraphicsScreen& g_;
  KeyReader& keys_;
  Dialogs& dialogs_;
  Working& w_;
  KeyCodeValue ended_ = kcNone;  // the key that ended the last editor
};

// Each value padded to the width it can take, so a shorter value covers the
// longer one before it; the quick keys and the minutes stay clear of the
// buttons beside them.
std::string SetupFields::Shown(int field) const {
  const auto first20 = [](const std::string& s) {
    return text::PadRight(s.substr(0, kShownWidth), kShownWidth);
  };
  switch (field) {
    case kDirField:
      return first20(w_.dir);
    case kScanNameField:
      return first20(w_.scan);
    case kNetScanNameField:
      return first20(w_.net_scan);
    case kCleanNameField:
      return first20(w_.clean);
    case kPasswordField:
      // The password is never shown in the clear.
      return first20(std::string(w_.password.size(), 'X'));
    case kLockField:
      return text::PadRight(dialogs_.YesNoText[w_.locked ? 1 : 0], 3);
    case kLocalField:
      return first20(w_.local);
    case kNetworkField:
      return first20(w_.network);
    case kQuickKeyField:
      return text::PadRight(w_.quick, 4);
    case kSaverField:
      return text::PadRight(text::IntToText(w_.saver, 0), 2);
    default:
      return {};
  }
}

void SetupFields::DrawValue(int field, int style) {
  if (field == kColorField) {
    // Shown only: dimmed, right behind its label.
    g_.DrawText(m_, kProgramSetupX + 8, RowY(field),
                GetMessage(kMsgProgramLabels, kColorField) + " " + text::IntToText(w_.color, 0), 2);
    return;
  }
  g_.DrawText(m_, kValueX, RowY(field), Shown(field), style);
}

std::string SetupFields::EditText(int field, std::string_view chars, const std::string& initial,
                                  bool masked) {
  EditedText edited =
      dialogs_.EditField(kValueX, RowY(field), Row(field).capacity, Row(field).visible, chars,
                         FieldExitKeysMouse, initial, 0, masked);
  ended_ = edited.key;
  return std::move(edited.text);
}

KeyCodeValue SetupFields::EditLock() {
  const auto lock_click = static_cast<KeyCodeValue>(kcItem1 + kLockField - 1);
  while (true) {
    DrawValue(kLockField, 1);
    const KeyCodeValue code = keys_.ReadKeyShowingState().code;
    if (code == kcEnter || code == lock_click) {
      // The lock needs a password to open it again.
      if (!w_.password.empty()) w_.locked = !w_.locked;
    } else if (code == kcEsc || code == kcF10 || code == kcUp || code == kcDown ||
               ItemOfKeyCode(code) != 0) {
      DrawValue(kLockField, 0);
      return code;
    }
  }
}

KeyCodeValue SetupFields::Edit(int field, pc::Dos& dos) {
  switch (field) {
    case kDirField: {
      const std::string dir = NormaliseProgramDir(EditText(field, text::NameChars(), w_.dir));
      // A folder that holds nothing (or is not there) is not taken.
      if (text::DirectoryHasFiles(dos, dir)) w_.dir = dir;
      break;
    }
    case kScanNameField:
      w_.scan = NormaliseProgramName(EditText(field, text::NameChars(), w_.scan));
      break;
    case kNetScanNameField:
      w_.net_scan = NormaliseProgramName(EditText(field, text::NameChars(), w_.net_scan));
      break;
    case kCleanNameField:
      w_.clean = NormaliseProgramName(EditText(field, text::NameChars(), w_.clean));
      break;
    case kPasswordField: {
      std::string typed = EditText(field, text::NameChars(), w_.password, true);
      std::erase(typed, ' ');
      w_.password = typed;
      if (w_.password.empty()) {
        w_.locked = false;
        DrawValue(kLockField, 0);
      }
      break;
    }
    case kLockField:
      return EditLock();
    case kLocalField:
      w_.local = text::SortedLetters(EditText(field, text::LettersNotIn(w_.network), w_.local));
      break;
    case kNetworkField:
      w_.network = text::SortedLetters(EditText(field, text::LettersNotIn(w_.local), w_.network));
      break;
    case kQuickKeyField:
      w_.quick = text::PadRight(text::SortedLetters(EditText(
                                    field, text::SortedLetters(w_.local + w_.network), w_.quick)),
                                4);
      break;
    case kSaverField: {
      const EditedNumber edited = dialogs_.EditNumber(kValueX, RowY(field), Row(field).capacity, 0,
                                                      60, FieldExitKeysMouse, w_.saver, 0);
      w_.saver = edited.value;
      ended_ = edited.key;
      break;
    }
    default:
      break;
  }
  DrawValue(field, 0);
  return ended_;
}

}  // namespace

void ProgramSetupDialog::Run() {
  ConfigRecord& r = config_.Record;
  Working w;
  for (const SetupRow& row : kRows) row.value.load(w, r);

  windows_.OpenWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow, true);
  SetupFields fields(machine_, graphics_, keys_, dialogs_, w);
  for (int f = 1; f <= kFieldCount; ++f) fields.DrawValue(f, 0);
  for (int f = 1; f <= kFieldCount; ++f) {
    if (Row(f).zone_chars == 0) continue;
    keys_.AddZone(kValueX, RowY(f), kValueX + 8 * Row(f).zone_chars - 1, RowY(f) + 7, 0,
                  static_cast<KeyCodeValue>(kcItem1 + f - 1));
  }
  keys_.AddZone(kOkCancelX, kOkCancelY, kOkCancelX + 103, kOkCancelY + 11, 0, kcF10);
  keys_.AddZone(kOkCancelX, kOkCancelY + 13, kOkCancelX + 103, kOkCancelY + 24, 0, kcEsc);

  int field = kDirField;
  KeyCodeValue code = kcNone;
  while (true) {
    // The colour setting cannot be edited: the key that led onto it carries on.
    if (field != kColorField) code = fields.Edit(field, machine_.dos());
    if (code == kcEsc || code == kcF10) break;
    if (code == kcUp) {
      field -= 1;
    } else if (code == kcDown) {
      field += 1;
    } else if (const int n = ItemOfKeyCode(code); n >= 1) {
      field = n;
    }
    field = text::ClampIntoRange(field, 1, kFieldCount);
  }
  keys_.ClearZones();

  if (code == kcF10) {
    bool changed = false;
    bool programs_moved = false;
    for (const SetupRow& row : kRows) {
      if (!row.value.differs(w, r)) continue;
      changed = changed || row.effect == Effect::kChanges;
      programs_moved = programs_moved || row.effect == Effect::kMovesPrograms;
    }
    if (changed) config_.ConfigChanged = true;
    const auto seed = static_cast<std::uint32_t>(keys_.TimeOfDaySeconds() * 100);
    for (const SetupRow& row : kRows) row.value.store(w, r, seed);
    config_.SaverDelay = r.SaverMinutes;
    if (programs_moved) {
      config_.LocatePrograms(search_path_);
      config_.ConfigChanged = true;
    }
  }
  windows_.CloseWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow);
}

}  // namespace korvane
