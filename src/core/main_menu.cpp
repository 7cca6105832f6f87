/*
 * Draws the shell's start-up screen and drives its main menu loop. Each Pass redraws the panel for
 * the current item and adds zones that turn clicks into keys. It then reads one key and either
 * runs a side action (saver, lock, logo, quick-key scan) or moves the selection, running the item
 * on Enter or a hot letter. Until TakeHotKeys runs, every row's hot letter is 0, which
 * ItemOfHotKey ignores. A close request thrown from a pass ends Run through OfferSaveOnClose.
 */
#include "core/main_menu.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

constexpr unsigned kLockToneHz = 3000;
constexpr int kLockToneMs = 10;
constexpr char kDiamond[] = "\x04";
// The key that starts the screen saver; Pass also maps a click in the zone 2,1 to 13,10, around
// where StartupScreen draws kDiamond, to it.
constexpr std::uint8_t kSaverKey = 'B';

// Only a to z change, so hot letters and typed keys compare without regard to case.
std::uint8_t UpperChar(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

// Rows follow menu-bar order 1 to 6, with the fields picture, locked_with_options, panel_word and
// action; items 1, 2 and 4 ask for the password while the options are locked. The quit row
// captures this, and copying is deleted, so the capture stays the menu's own.
MainMenu::MainMenu(const MainMenuParts& parts, MainMenuActions actions)
    : parts_(parts),
      rows_{{
          {1, true, shell_texts::kPanelMenu, std::move(actions.virus_scan)},
          {2, true, shell_texts::kPanelMenu, std::move(actions.clean_up)},
          {8, false, shell_texts::kPanelScreen, std::move(actions.information)},
          {3, true, shell_texts::kPanelMenu, std::move(actions.set_up)},
          {4, false, {}, std::move(actions.dos_shell)},
          {5, false, {}, [this] { RunQuitQuestion(); }},
      }} {}

void MainMenu::StartupScreen() {
  pc::Machine& m = parts_.machine;
  screen::Toolkit& s = parts_.screen;
  GraphicsScreen& g = s.graphics;
  g.InitGraphics(m);
  g.DrawMainScreen(m);
  g.SetNormalColours(15, 1);
  g.DrawText(m, 4, 2, kDiamond, 0);
  for (int i = 1; i <= kItemCount; ++i) s.dialogs.DrawMenuTitle(i, false);
  s.dialogs.ShowStatus(parts_.clean_virus.VirusId.view());
  s.dialogs.DrawQuickKeys(false);
  // The logo is skipped when drives are to be scanned unattended.
  if (parts_.auto_drives.empty()) s.logo.ShowLogo();
  StartupBanner();
}

void MainMenu::TakeHotKeys() {
  for (int i = 1; i <= kItemCount; ++i) {
    const std::string text = GetMessage(kMsgMenuTitles, i);
    // An empty title gives 0, which means no hot letter.
    rows_[static_cast<std::size_t>(i - 1)].hot =
        text.empty() ? 0 : UpperChar(static_cast<std::uint8_t>(text[0]));
  }
}

void MainMenu::Run() {
  try {
    while (!QuitRequested) Pass();
  } catch (const pc::CloseRequest&) {
    // A close request from any pass ends the loop here.
    OfferSaveOnClose();
  }
}

int MainMenu::ItemOfHotKey(std::uint8_t ch) const {
  // 0 never selects, so keys without a character and rows without a hot letter do not match.
  if (ch == 0) return 0;
  for (int i = 1; i <= kItemCount; ++i) {
    // With duplicate letters the lowest item wins.
    if (Row(i).hot == ch) return i;
  }
  return 0;
}

void MainMenu::Pass() {
  pc::Machine& m = parts_.machine;
  screen::Toolkit& s = parts_.screen;
  GraphicsScreen& g = s.graphics;
  KeyReader& keys = s.keys;
  Dialogs& dialogs = s.dialogs;
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, shell_texts::kPanelTitle);
  dialogs.ShowPanelLine(4, shell_texts::kPanelMainMenu);
  g.SetNormalColours(15, 1);
  g.SetHighlightColours(15, 4);
  dialogs.DrawMenuTitle(MenuItem, true);
  g.ShowPanelIcon(m, Row(MenuItem).picture);

  keys.AddZone(2, 1, 13, 10, kSaverKey, kcChar);
  for (int i = 1; i <= kItemCount; ++i) {
    const int x = kMenuTitleX[static_cast<std::size_t>(i - 1)];
    // A title's zone is 8 pixels wide per character of its text.
    const int width = 8 * static_cast<int>(GetMessage(kMsgMenuTitles, i).size());
    keys.AddZone(x, 1, x + width - 1, 10, Row(i).hot, kcChar);
  }
  keys.AddZoneColumn(496, 143, 635, 14, kcF1, kcF4);
  const Key key = keys.ReadKeyShowingState();
  // Zones last for one key read and are added again on the next pass.
  keys.ClearZones();
  const std::uint8_t ch = UpperChar(key.ch);
  const KeyCodeValue code = key.code;

  if (ch == kSaverKey) {
    s.windows.SaveScreen(false);
    s.saver.Run();
    s.windows.RestoreScreen(false);
  } else if (code == kcCtrlHome && !parts_.config.Record.Password.empty()) {
    ToggleLock();
  } else if (code == kcAltV) {
    ShowLogoAgain();
  } else if (code >= kcF1 && code <= kcF4) {
    const int k = code - kcF1 + 1;
    const char drive = parts_.config.Record.QuickKeyDrives[static_cast<std::size_t>(k - 1)];
    // Only a byte above 64 ('A' and later) counts as a drive; a zero or blank entry does nothing.
    if (static_cast<std::uint8_t>(drive) > 64) QuickKeyScan(k, drive);
  } else if (code == kcLeft || code == kcRight || ItemOfHotKey(ch) != 0) {
    dialogs.DrawMenuTitle(MenuItem, false);
    g.ShowPanelIcon(m, kNoPicture);
    int item = MenuItem;
    if (code == kcLeft) item -= 1;
    if (code == kcRight) item += 1;
    if (const int hot = ItemOfHotKey(ch); hot != 0) item = hot;
    // Left from item 1 gives 0 and wraps to 6; Right from 6 gives 7 and wraps to 1.
    MenuItem = text::WrapIntoRange(item, 1, kItemCount);
  }
  // A hot letter selects and runs in one step.
  if (code == kcEnter || ItemOfHotKey(ch) != 0) RunItem();
}

void MainMenu::RunItem() {
  pc::Machine& m = parts_.machine;
  screen::Toolkit& s = parts_.screen;
  Dialogs& dialogs = s.dialogs;
  const MainMenuRow& row = Row(MenuItem);
  dialogs.ClearPanel();
  // Rows with no panel word (DOS shell, quit) show no title in the panel either.
  if (!row.panel_word.empty()) {
    dialogs.ShowPanelLine(2, GetMessage(kMsgMenuTitles, MenuItem));
    dialogs.ShowPanelLine(4, row.panel_word);
  }
  s.graphics.ShowPanelIcon(m, row.picture);
  dialogs.DrawQuickKeys(true);
  s.graphics.DimMenuBar(m);
  dialogs.DrawMenuTitle(MenuItem, true);

  // A correct password clears the lock in the configuration record, so later items run without
  // asking; a wrong one keeps it, and the action is skipped.
  if (row.locked_with_options && OptionsLocked()) {
    parts_.config.Record.OptionsLocked = !AskPassword();
  }
  if (!row.locked_with_options || !OptionsLocked()) row.action();
  s.keys.RestoreMenuBar();
  dialogs.DrawQuickKeys(false);
}

bool MainMenu::OptionsLocked() const {
  return parts_.config.Record.OptionsLocked;
}

// Unlocked options lock at once, since && skips AskPassword; locked ones unlock only when
// AskPassword succeeds and stay locked otherwise. Either way a 10 ms tone at 3000 Hz follows.
void MainMenu::ToggleLock() {
  pc::Machine& m = parts_.machine;
  // Changing the lock is not a change of the configuration.
  parts_.config.Record.OptionsLocked = !(OptionsLocked() && AskPassword());
  m.speaker().Sound(kLockToneHz);
  m.Delay(kLockToneMs);
  m.speaker().NoSound();
}

void MainMenu::ShowLogoAgain() {
  pc::Machine& m = parts_.machine;
  screen::Toolkit& s = parts_.screen;
  // The box is cleared to colour 0 for the logo, then framed again in the output background colour
  // before the text returns.
  s.graphics.DrawBox(m, 3, 16, 492, 196, 0, 15);
  s.logo.ShowLogo();
  s.graphics.DrawBox(m, 3, 16, 492, 196, kOutputBackColour, 15);
  // The output window's text again, after the logo covered it.
  parts_.capture.RedrawOutput();
}

void MainMenu::RunQuitQuestion() {
  Dialogs& dialogs = parts_.screen.dialogs;
  parts_.screen.graphics.ShowPanelIcon(parts_.machine, kQuestionPicture);
  dialogs.ShowPanelLine(1, GetMessage(kMsgPanelQuit));
  dialogs.ShowPanelLine(2, GetMessage(kMsgPanelAreYouSure));
  QuitRequested = dialogs.AskYesNo(514, 63, false);
  // Index 1 of YesNoText is shown for Yes, 0 for No.
  dialogs.ShowPanelLine(4, dialogs.YesNoText[QuitRequested ? 1 : 0]);
  // The save question comes only when quitting with a changed configuration.
  if (QuitRequested && parts_.config.ConfigChanged) AskSaveConfig();
}

void MainMenu::AskSaveConfig() {
  Dialogs& dialogs = parts_.screen.dialogs;
  dialogs.OpenMessageBox();
  dialogs.ShowMessageLine(2, GetMessage(kMsgConfigChanged));
  dialogs.ShowMessageLine(4, GetMessage(kMsgSaveConfig));
  const bool save = dialogs.AskYesNo(316, 115, true);
  dialogs.CloseMessageBox();
  if (save) parts_.config.SaveConfig(true);
}

void MainMenu::OfferSaveOnClose() {
  pc::Machine& m = parts_.machine;
  screen::Toolkit& s = parts_.screen;
  // With nothing changed, Run simply returns and the close goes ahead.
  if (!parts_.config.ConfigChanged) return;
  // The user closed the window: a changed configuration is not dropped without
  // asking. A second close request, or a script that has run out, ends the run
  // without saving.
  m.DeferClose();
  try {
    // Outside graphics mode the saved screen is restored first.
    if (m.video().Mode() != pc::VideoMode::kGraphics) {
      s.windows.RestoreScreen(true);
    }
    // Zones left by the interrupted pass are removed before the question reads keys.
    s.keys.ClearZones();
    AskSaveConfig();
  } catch (const pc::CloseRequest&) {
  }
  // A second close during the question is caught above; either way the close is requested again,
  // so the run ends.
  m.RequestClose();
}

}  // namespace korvane
