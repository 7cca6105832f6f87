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

#include "base/config.h"
#include "base/key_codes.h"
#include "pc/machine.h"
#include "scan/field_row.h"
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

// Where a dialog is opened from: the main menu runs its program on F10, the
// Set Up menu only stores its settings.
enum class OptionsMode { kSetUp, kRun };

// Where the pieces of a dialog stand, relative to its window.
struct OptionsLayout {
  screen::WindowKind window;
  int value_dx;      // the values' x; the current field's mark one pixel left
  int ok_cancel_dx;  // "F10: Okay" / "Esc: Cancel" buttons
};

class OptionsDialog {
 public:
  OptionsDialog(const OptionsDialogParts& parts, int x, int y, const OptionsLayout& layout,
                std::span<const FieldRow> rows, OptionsMode mode);

  // The values the dialog keeps itself: those of the drive, the path and the
  // list rows. The record's values are worked on in a copy of the record.
  char drive = 'C';
  std::string path;
  std::uint16_t virus = 1;
  // Whether the drive is local; kept up to date as the drive changes.
  bool local = true;
  // The path field's result, stored at once.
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
  const FieldRow& FieldAt(int n) const { return rows_[static_cast<std::size_t>(n - 1)]; }
  int FieldCount() const { return static_cast<int>(rows_.size()); }
  // In set-up mode the drive and the path cannot be reached; a field shown
  // only never can.
  bool Reachable(int field) const;
  // Reachable, and in run mode open for the drive.
  bool Available(int field) const;
  bool run_mode() const { return mode_ == OptionsMode::kRun; }
  // The value of a text or path field as it is shown.
  std::string TextOf(const FieldRow& row) const;

  void DrawAll();
  void DrawField(int field, bool current);
  void DrawOkCancelTexts(int style);
  void RegisterZones();
  // The nearest available field that way; `field` itself when there is none.
  int Step(int field, int direction) const;
  // Acts on the current field as Enter (or the click `key`) does.
  Acted Act(int field, keys::KeyCodeValue key);

  OptionsDialogParts parts_;
  int x_, y_;
  OptionsLayout layout_;
  std::span<const FieldRow> rows_;
  OptionsMode mode_;
  ConfigRecord working_;
};

}  // namespace korvane
