#pragma once
// The engine behind the Virus/Net Scan and Clean Up options dialogs: a window of
// labelled fields, one per row, walked with Up and Down or picked with the
// mouse, each acted on with Enter. Values are working copies; F10 confirms them
// and Esc drops them. In run mode (opened from the main menu) every field can be
// reached; in set-up mode the drive and the path are shown dimmed and cannot.

#include <functional>
#include <string>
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
  kDrive,  // a drive letter from the drive lists
  kFlag,   // YES or NO
  kText,   // a text of at most `capacity` characters, 20 shown
  kPath,   // the path of the target: stored at once, not a working copy
  kVirus,  // a virus chosen from the virus list
};

struct OptionField {
  OptionKind kind = OptionKind::kFlag;
  int capacity = 0;  // kText and kPath
};

// Where the pieces of a dialog stand, relative to its window.
struct OptionsLayout {
  screen::WindowKind window;
  int value_dx;         // the values' x; the current field's mark one pixel left
  int long_zone_width;  // click zone of a text value (a drive or a flag: 48)
  int ok_cancel_dx;     // "F10: Okay" / "Esc: Cancel" buttons
};

class OptionsDialog {
 public:
  OptionsDialog(const OptionsDialogParts& parts, int x, int y, const OptionsLayout& layout,
                std::vector<OptionField> fields, bool run_mode);

  // Working values by field number (from 1).
  std::vector<bool> flags;
  std::vector<std::string> texts;
  char drive = 'C';
  std::uint16_t virus = 1;
  // Whether the drive is local; kept up to date as the drive changes.
  bool local = true;
  // Run mode: whether a field can be reached now (fields that depend on the
  // drive). Every field can when this is not set.
  std::function<bool(int field)> available;
  // A path field's result, stored at once.
  std::function<void(int field, const std::string& path)> store_path;

  // Opens the window, runs the key loop and closes the window; true on F10.
  bool Run();

 private:
  int RowY(int field) const { return y_ + 8 * field - 4; }
  int ValueX() const { return x_ + layout_.value_dx; }
  const OptionField& FieldAt(int n) const { return fields_[static_cast<std::size_t>(n - 1)]; }
  bool Reachable(int field) const;
  bool Available(int field) const;
  int FirstField() const { return run_mode_ ? 1 : 2; }
  int LastField() const;

  void DrawAll();
  void DrawField(int field, bool current);
  void DrawOkCancelTexts(int style);
  void RegisterZones();
  int Step(int field, int direction) const;
  // Acts on the current field as Enter does; returns whether the key that ended
  // its editor is to be acted on at once.
  bool Act(int field);

  OptionsDialogParts parts_;
  int x_, y_;
  OptionsLayout layout_;
  std::vector<OptionField> fields_;
  bool run_mode_;
};

// The characters a file name or path field takes: letters come in upper case,
// and blanks and colons cannot be typed.
inline constexpr std::string_view kOptionTextChars =
    "$@.!&#%'()-@^{}~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";

// A typed path without its blanks, with a "\" in front when it has none.
std::string NormalisePath(std::string_view typed);

}  // namespace korvane
