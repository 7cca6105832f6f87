#pragma once
// The shell's start-up screen and its main menu: six items on the menu bar with
// hot letters, the quick keys F1 to F4, the logo again with Alt-V, the screen
// saver with "B" or the diamond, the lock key, and the quit question.

#include <array>
#include <cstdint>
#include <string>

#include "base/key_codes.h"

namespace korvane {

class Shell;

// The items, 1 to 6.
enum MenuItemNumber : int {
  kVirusScanItem = 1,
  kCleanUpItem = 2,
  kInformationItem = 3,
  kSetUpItem = 4,
  kDosShellItem = 5,
  kQuitItem = 6,
};

class MainMenu {
 public:
  static constexpr int kItemCount = 6;
  // The panel picture of each item.
  static constexpr std::array<int, kItemCount> kItemPicture = {1, 2, 8, 3, 4, 5};

  explicit MainMenu(Shell& shell) : shell_(shell) {}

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
  std::array<std::uint8_t, kItemCount> MenuHotKeys{};

 private:
  void Pass();
  void SelectItem(int item);
  void RunItem();
  bool IsHotKey(std::uint8_t ch) const;
  // The options of items 1, 2 and 4 are locked: a correct password unlocks them.
  bool OptionsLocked() const;
  void ToggleLock();
  void ShowLogoAgain();
  void RunQuitQuestion();
  // Asks whether to save a changed configuration, and saves on Yes.
  void AskSaveConfig();
  void OfferSaveOnClose();

  // What the items and keys do; each one in its own place.
  void VirusScanItem();
  void CleanUpItem();
  void InformationItem();
  void SetUpItem();
  void DosShellItem();
  void QuickKeyScan(int k, char drive);
  bool AskPassword();
  // The output window's text again, after the logo covered it.
  void RedrawOutput();
  // The output window's cursor and the start-up lines.
  void StartupBanner();

  Shell& shell_;
};

}  // namespace korvane
