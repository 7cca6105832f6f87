#pragma once
// The engine behind the Virus/Net Scan and Clean Up options dialogs: a window of
// labelled fields, one per row of the dialog's table, walked with Up and Down
// or picked with the mouse, each acted on with Enter. Values are working
// copies; F10 confirms them and Esc drops them. In run mode (opened from the
// main menu) every field can be reached; in set-up mode the drive and the path
// are shown dimmed and cannot.

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/config.h"
#include "base/key_codes.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"
#include "viruslist/virus_browser.h"

namespace korvane {

// What an options dialog draws with, reads keys from and edits.
struct OptionsDialogParts {
  pc::Machine& machine;
  screen::GraphicsScreen& graphics;
  screen::WindowStore& windows;
  screen::KeyReader& keys;
  screen::Dialogs& dialogs;
  Config& config;
  VirusBrowser& browser;
};

enum class OptionKind {
  kDrive,  // a drive letter from the drive lists; run mode only
  kFlag,   // YES or NO
  kText,   // a text of at most `capacity` characters, 20 shown
  kPath,   // the path of the target: stored at once, not a working copy; run mode only
  kVirus,  // a virus chosen from the virus list
};

// Which drives a field is open for in run mode.
enum class OptionReach { kAnyDrive, kLocalDrive, kNetworkDrive };

// Where a dialog is opened from: the main menu runs its program on F10, the
// Set Up menu only stores its settings.
enum class OptionsMode { kSetUp, kRun };

// One field of an options dialog, one row per field in screen order; its label
// is the item of the same number in the dialog's label section. A flag or a
// text names the configuration record's value it edits: the copy in and out
// and the change check come from these rows.
struct OptionRow {
  OptionKind kind = OptionKind::kFlag;
  int capacity = 0;  // kText and kPath
  OptionReach reach = OptionReach::kAnyDrive;
  text::Flag& (*flag)(ConfigRecord&) = nullptr;                     // kFlag
  std::string (*text)(const ConfigRecord&) = nullptr;               // kText
  void (*store_text)(ConfigRecord&, const std::string&) = nullptr;  // kText
};

// A flag row for `Flag& (ConfigRecord&)`, a text row for a member of the record.
constexpr OptionRow FlagRow(text::Flag& (*flag)(ConfigRecord&),
                            OptionReach reach = OptionReach::kAnyDrive) {
  return {OptionKind::kFlag, 0, reach, flag, nullptr, nullptr};
}
template <auto Member>
constexpr OptionRow TextRow() {
  using Field = std::remove_reference_t<decltype(std::declval<ConfigRecord&>().*Member)>;
  return {OptionKind::kText,
          static_cast<int>(Field::kCapacity),
          OptionReach::kAnyDrive,
          nullptr,
          [](const ConfigRecord& r) { return (r.*Member).str(); },
          [](ConfigRecord& r, const std::string& value) { r.*Member = value; }};
}
template <std::size_t K>
text::Flag& ScanSwitch(ConfigRecord& r) {
  return r.ScanSwitches[K - 1];
}
template <std::size_t K>
text::Flag& CleanSwitch(ConfigRecord& r) {
  return r.CleanSwitches[K - 1];
}

// Where the pieces of a dialog stand, relative to its window.
struct OptionsLayout {
  screen::WindowKind window;
  int label_section;    // the message table's section of the labels
  int value_dx;         // the values' x; the current field's mark one pixel left
  int long_zone_width;  // click zone of a text value (a drive or a flag: 48)
  int ok_cancel_dx;     // "F10: Okay" / "Esc: Cancel" buttons
};

class OptionsDialog {
 public:
  OptionsDialog(const OptionsDialogParts& parts, int x, int y, const OptionsLayout& layout,
                std::span<const OptionRow> rows, OptionsMode mode);

  // Working values by field number (from 1), filled from the record by the rows.
  std::vector<bool> flags;
  std::vector<std::string> texts;
  char drive = 'C';
  std::uint16_t virus = 1;
  // Whether the drive is local; kept up to date as the drive changes.
  bool local = true;
  // A path field's result, stored at once.
  std::function<void(const std::string& path)> store_path;

  // Opens the window, runs the key loop and closes the window; true on F10.
  bool Run();
  // After F10: writes the rows' values into the record; true when one changed.
  bool StoreRows(ConfigRecord& record) const;

 private:
  // What a field's editor left: the key that ended it, and whether that key
  // is to be acted on at once.
  struct Acted {
    keys::KeyCodeValue key;
    bool pending;
  };

  int RowY(int field) const { return y_ + 8 * field - 4; }
  int ValueX() const { return x_ + layout_.value_dx; }
  const OptionRow& FieldAt(int n) const { return rows_[static_cast<std::size_t>(n - 1)]; }
  bool Reachable(int field) const;
  bool Available(int field) const;
  int FirstField() const { return run_mode() ? 1 : 2; }
  int LastField() const;
  bool run_mode() const { return mode_ == OptionsMode::kRun; }

  void DrawAll();
  void DrawField(int field, bool current);
  void DrawOkCancelTexts(int style);
  void RegisterZones();
  int Step(int field, int direction) const;
  // Acts on the current field as Enter (or the click `key`) does.
  Acted Act(int field, keys::KeyCodeValue key);

  OptionsDialogParts parts_;
  int x_, y_;
  OptionsLayout layout_;
  std::span<const OptionRow> rows_;
  OptionsMode mode_;
};

// The characters a file name or path field takes: letters come in upper case,
// and blanks and colons cannot be typed.
inline constexpr std::string_view kOptionTextChars =
    "$@.!&#%'()-@^{}~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";

// A typed path without its blanks, with a "\" in front when it has none.
std::string NormalisePath(std::string_view typed);

}  // namespace korvane
