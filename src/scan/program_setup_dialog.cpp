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
constexpr int kValueX = 416;
constexpr int kShownWidth = 20;
constexpr int kOkCancelX = kProgramSetupX + 428;
constexpr int kOkCancelY = kProgramSetupY + 69;

// Every printable character but the lower-case letters (typed letters come in
// upper case).
constexpr std::array<char, 69> BuildNameChars() {
  std::array<char, 69> chars{};
  std::size_t n = 0;
  for (char c = ' '; c <= '~'; ++c) {
    if (c < 'a' || c > 'z') chars[n++] = c;
  }
  return chars;
}
constexpr std::array<char, 69> kNameCharArray = BuildNameChars();
constexpr std::string_view kNameChars(kNameCharArray.data(), kNameCharArray.size());

int RowY(int field) {
  return kProgramSetupY + 8 * field - 4;
}

// The dialog's working copies.
struct Working {
  std::string dir, scan, net_scan, clean, password;
  bool locked = false;
  std::string local, network, quick;
  int color = 0;
  int saver = 0;
};

class SetupFields {
 public:
  SetupFields(pc::Machine& m, GraphicsScreen& g, KeyReader& k, Dialogs& d, Working& w)
      : m_(m), g_(g), keys_(k), dialogs_(d), w_(w) {}

  void DrawValue(int field, int style);
  // Runs field `field`'s editor; the returned key decides where to go next.
  KeyCodeValue Edit(int field, pc::Dos& dos);

 private:
  std::string Shown(int field) const;
  std::string EditText(int field, int capacity, int visible, std::string_view chars,
                       const std::string& initial, bool masked = false);
  KeyCodeValue EditLock();

  pc::Machine& m_;
  GraphicsScreen& g_;
  KeyReader& keys_;
  Dialogs& dialogs_;
  Working& w_;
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

std::string SetupFields::EditText(int field, int capacity, int visible, std::string_view chars,
                                  const std::string& initial, bool masked) {
  return dialogs_.EditField(kValueX, RowY(field), capacity, visible, chars, FieldExitKeysMouse,
                            initial, 0, masked);
}

KeyCodeValue SetupFields::EditLock() {
  const auto lock_click = static_cast<KeyCodeValue>(kcItem1 + kLockField - 1);
  while (true) {
    DrawValue(kLockField, 1);
    keys_.ReadKeyShowingState();
    const KeyCodeValue code = keys_.KeyCode;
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
      const std::string dir = NormaliseProgramDir(EditText(field, 40, 20, kNameChars, w_.dir));
      // A folder that holds nothing (or is not there) is not taken.
      if (text::DirectoryHasFiles(dos, dir)) w_.dir = dir;
      break;
    }
    case kScanNameField:
      w_.scan = NormaliseProgramName(EditText(field, 12, 12, kNameChars, w_.scan));
      break;
    case kNetScanNameField:
      w_.net_scan = NormaliseProgramName(EditText(field, 12, 12, kNameChars, w_.net_scan));
      break;
    case kCleanNameField:
      w_.clean = NormaliseProgramName(EditText(field, 12, 12, kNameChars, w_.clean));
      break;
    case kPasswordField: {
      std::string typed = EditText(field, 10, 10, kNameChars, w_.password, true);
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
      w_.local =
          text::SortedLetters(EditText(field, 26, 20, text::LettersNotIn(w_.network), w_.local));
      break;
    case kNetworkField:
      w_.network =
          text::SortedLetters(EditText(field, 26, 20, text::LettersNotIn(w_.local), w_.network));
      break;
    case kQuickKeyField:
      w_.quick =
          text::PadRight(text::SortedLetters(EditText(
                             field, 4, 4, text::SortedLetters(w_.local + w_.network), w_.quick)),
                         4);
      break;
    case kSaverField:
      w_.saver =
          dialogs_.EditNumber(kValueX, RowY(field), 2, 0, 60, FieldExitKeysMouse, w_.saver, 0);
      break;
    default:
      break;
  }
  DrawValue(field, 0);
  return keys_.KeyCode;
}

}  // namespace

void ProgramSetupDialog::Run() {
  ConfigRecord& r = config_.Record;
  Working w;
  w.dir = r.ProgramDir.str();
  w.scan = r.ScanProgram.str();
  w.net_scan = r.NetScanProgram.str();
  w.clean = r.CleanProgram.str();
  w.password = text::DecodePassword(r.Password.view());
  w.locked = r.OptionsLocked;
  w.local = r.LocalDrives.str();
  w.network = r.NetworkDrives.str();
  w.quick = r.QuickKeyDrives.str();
  w.color = r.ColorSetting;
  w.saver = r.SaverMinutes;

  windows_.OpenWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow, true);
  SetupFields fields(machine_, graphics_, keys_, dialogs_, w);
  for (int f = 1; f <= kFieldCount; ++f) fields.DrawValue(f, 0);
  for (int f = 1; f <= kFieldCount; ++f) {
    if (f == kColorField) continue;
    keys_.AddZone(kValueX, RowY(f), kValueX + 8 * kShownWidth - 1, RowY(f) + 7, 0,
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
    if (!config_.ConfigChanged) {
      config_.ConfigChanged = w.local != r.LocalDrives.view() ||
                              w.network != r.NetworkDrives.view() ||
                              w.quick != r.QuickKeyDrives.view() ||
                              w.password != text::DecodePassword(r.Password.view()) ||
                              w.color != r.ColorSetting || w.saver != r.SaverMinutes;
    }
    const bool programs_moved = w.dir != r.ProgramDir.view() || w.scan != r.ScanProgram.view() ||
                                w.net_scan != r.NetScanProgram.view() ||
                                w.clean != r.CleanProgram.view();
    r.ProgramDir = w.dir;
    r.ScanProgram = w.scan;
    r.NetScanProgram = w.net_scan;
    r.CleanProgram = w.clean;
    const auto seed = static_cast<std::uint32_t>(keys_.TimeOfDaySeconds() * 100);
    r.Password = text::EncodePassword(w.password, seed);
    r.OptionsLocked = w.locked;
    r.LocalDrives = w.local;
    r.NetworkDrives = w.network;
    r.QuickKeyDrives = w.quick;
    r.ColorSetting = static_cast<std::uint16_t>(w.color);
    r.SaverMinutes = static_cast<std::uint16_t>(w.saver);
    config_.SaverDelay = r.SaverMinutes;
    if (programs_moved) {
      config_.LocatePrograms(search_path_);
      config_.ConfigChanged = true;
    }
  }
  windows_.CloseWindow(kProgramSetupX, kProgramSetupY, kProgramSetUpWindow);
  keys_.KeyCode = kcNone;
}

}  // namespace korvane
