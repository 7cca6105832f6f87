#pragma once
// The shell's start-up screen and its main menu: six items on the menu bar with
// hot letters, the quick keys F1 to F4, the logo again with Alt-V, the screen
// saver with "B" or the diamond, the lock key, and the quit question. The items
// are a table of rows; the shell hands in what items 1 to 5 run.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/config.h"
#include "base/key_codes.h"
#include "base/virus_record.h"
#include "scan/capture.h"
#include "scan/output_view.h"
#include "scan/outside_programs.h"
#include "screen/toolkit.h"

namespace korvane {

// The items, 1 to 6.
enum MenuItemNumber : int {
  kVirusScanItem = 1,
  kCleanUpItem = 2,
  kInformationItem = 3,
  kSetUpItem = 4,
  kDosShellItem = 5,
  kQuitItem = 6,
};

// What the menu draws with, reads keys from and shows.
struct MainMenuParts {
  pc::Machine& machine;
  screen::Toolkit& screen;
  Config& config;
  const VirusRecord& clean_virus;  // its name in the status box
  Capture& capture;
  GraphicsOutputView& output_view;
  OutsidePrograms& programs;  // the quick keys' scans
  const ScanState& scan;
  const std::string& auto_drives;              // no logo before an unattended scan
  const std::optional<std::uint16_t>& master;  // opens the options lock
};

// What items 1 to 5 run; item 6 is the menu's own quit question.
struct MainMenuActions {
  std::function<void()> virus_scan;
  std::function<void()> clean_up;
  std::function<void()> information;
  std::function<void()> set_up;
  std::function<void()> dos_shell;
};

// One item of the menu bar; its title is the item's text in the message table.
struct MainMenuRow {
  int picture;                  // the panel picture
  bool locked_with_options;     // asks for the password while the options are locked
  std::string_view panel_word;  // under the title in the panel; none: no title either
  std::function<void()> action;
  std::uint8_t hot = 0;  // the title's first letter, taken at start-up
};

class MainMenu {
 public:
  static constexpr int kItemCount = 6;

  MainMenu(const MainMenuParts& parts, MainMenuActions actions);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // The graphics screen opens with the main screen, the menu titles, the status
  // box, the quick keys, and (unless drives are to be scanned unattended) the logo.
  void StartupScreen();
  // The hot letters are the first characters of the six item texts.
  void TakeHotKeys();
  // Passes until the quit question is answered Yes. A close request from the
  // host ends the loop too; with a changed configuration the user is asked
  // whether to save it first.
  void Run();

  int MenuItem = 1;  // the current item, kept from one pass to the next
  bool QuitRequested = false;
  const MainMenuRow& Row(int item) const { return rows_[static_cast<std::size_t>(item - 1)]; }

 private:
  void Pass();
  void RunItem();
  int ItemOfHotKey(std::uint8_t ch) const;
  // The options of items 1, 2 and 4 are locked: a correct password unlocks them.
  bool OptionsLocked() const;
  void ToggleLock();
  void ShowLogoAgain();
  void RunQuitQuestion();
  // Asks whether to save a changed configuration, and saves on Yes.
  void AskSaveConfig();
  void OfferSaveOnClose();
  void QuickKeyScan(int k, char drive);
  bool AskPassword();
  // The output window's cursor and the start-up lines.
  void StartupBanner();

  MainMenuParts parts_;
  std::array<MainMenuRow, kItemCount> rows_;
};

}  // namespace korvane
