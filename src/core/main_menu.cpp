#include "core/main_menu.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "base/text/text_ops.h"
#include "core/shell.h"

namespace korvane {
namespace {

using namespace screen;

constexpr unsigned kLockToneHz = 3000;
constexpr int kLockToneMs = 10;
constexpr char kDiamond[] = "\x04";
constexpr std::uint8_t kSaverKey = 'B';

std::uint8_t UpperChar(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

void MainMenu::StartupScreen() {
  Shell& s = shell_;
  GraphicsScreen& g = s.graphics;
  g.InitGraphics(s.machine);
  g.DrawMainScreen(s.machine);
  g.SetNormalColours(15, 1);
  g.DrawText(s.machine, 4, 2, kDiamond, 0);
  for (int i = 1; i <= kItemCount; ++i) s.dialogs.DrawMenuTitle(i, false);
  s.dialogs.ShowStatus(s.virus_list.CleanVirusRecord.VirusId.view());
  s.dialogs.DrawQuickKeys(false);
  if (s.core.AutoDrives.empty()) s.logo.ShowLogo();
  StartupBanner();
}

void MainMenu::TakeHotKeys() {
  for (int i = 1; i <= kItemCount; ++i) {
    const std::string text = GetMessage(kMsgMenuTitles, i);
    MenuHotKeys[static_cast<std::size_t>(i - 1)] =
        text.empty() ? 0 : UpperChar(static_cast<std::uint8_t>(text[0]));
  }
}

void MainMenu::Run() {
  try {
    while (!QuitRequested) Pass();
  } catch (const pc::CloseRequest&) {
    OfferSaveOnClose();
  }
}

bool MainMenu::IsHotKey(std::uint8_t ch) const {
  if (ch == 0) return false;
  for (const std::uint8_t hot : MenuHotKeys) {
    if (hot == ch) return true;
  }
  return false;
}

void MainMenu::Pass() {
  Shell& s = shell_;
  GraphicsScreen& g = s.graphics;
  KeyReader& keys = s.keys;
  Dialogs& dialogs = s.dialogs;
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, shell_texts::kPanelTitle);
  dialogs.ShowPanelLine(4, shell_texts::kPanelMainMenu);
  g.SetNormalColours(15, 1);
  g.SetHighlightColours(15, 4);
  dialogs.DrawMenuTitle(MenuItem, true);
  g.ShowPanelIcon(s.machine, kItemPicture[static_cast<std::size_t>(MenuItem - 1)]);

  keys.AddZone(2, 1, 13, 10, kSaverKey, kcChar);
  for (int i = 1; i <= kItemCount; ++i) {
    const int x = kMenuTitleX[static_cast<std::size_t>(i - 1)];
    const int width = 8 * static_cast<int>(GetMessage(kMsgMenuTitles, i).size());
    keys.AddZone(x, 1, x + width - 1, 10, MenuHotKeys[static_cast<std::size_t>(i - 1)], kcChar);
  }
  keys.AddZoneColumn(496, 143, 635, 14, kcF1, kcF4);
  const std::uint8_t ch = UpperChar(keys.ReadKeyShowingState());
  keys.ClearZones();
  const KeyCodeValue code = keys.KeyCode;

  if (ch == kSaverKey) {
    s.windows.SaveScreen(false);
    s.saver.Run();
    s.windows.RestoreScreen(false);
  } else if (code == kcCtrlHome && !s.config.Record.Password.empty()) {
    ToggleLock();
  } else if (code == kcAltV) {
    ShowLogoAgain();
  } else if (code >= kcF1 && code <= kcF4) {
    const int k = code - kcF1 + 1;
    const char drive = s.config.Record.QuickKeyDrives[static_cast<std::size_t>(k - 1)];
    if (static_cast<std::uint8_t>(drive) > 64) QuickKeyScan(k, drive);
  } else if (code == kcLeft || code == kcRight || IsHotKey(ch)) {
    dialogs.DrawMenuTitle(MenuItem, false);
    g.ShowPanelIcon(s.machine, kNoPicture);
    int item = MenuItem;
    if (code == kcLeft) item -= 1;
    if (code == kcRight) item += 1;
    for (int i = 1; i <= kItemCount; ++i) {
      if (ch != 0 && MenuHotKeys[static_cast<std::size_t>(i - 1)] == ch) {
        item = i;
        break;
      }
    }
    MenuItem = text::WrapIntoRange(item, 1, kItemCount);
  }
  // A hot letter selects and runs in one step.
  if (code == kcEnter || IsHotKey(ch)) RunItem();
}

void MainMenu::RunItem() {
  Shell& s = shell_;
  Dialogs& dialogs = s.dialogs;
  dialogs.ClearPanel();
  if (MenuItem <= kSetUpItem) {
    dialogs.ShowPanelLine(2, GetMessage(kMsgMenuTitles, MenuItem));
    dialogs.ShowPanelLine(
        4, MenuItem == kInformationItem ? shell_texts::kPanelScreen : shell_texts::kPanelMenu);
  }
  s.graphics.ShowPanelIcon(s.machine, kItemPicture[static_cast<std::size_t>(MenuItem - 1)]);
  dialogs.DrawQuickKeys(true);
  s.graphics.DimMenuBar(s.machine);
  dialogs.DrawMenuTitle(MenuItem, true);

  switch (MenuItem) {
    case kVirusScanItem:
    case kCleanUpItem:
    case kSetUpItem:
      if (OptionsLocked()) s.config.Record.OptionsLocked = !AskPassword();
      if (OptionsLocked()) break;
      if (MenuItem == kVirusScanItem) VirusScanItem();
      if (MenuItem == kCleanUpItem) CleanUpItem();
      if (MenuItem == kSetUpItem) SetUpItem();
      break;
    case kInformationItem:
      InformationItem();
      break;
    case kDosShellItem:
      DosShellItem();
      break;
    case kQuitItem:
      RunQuitQuestion();
      break;
    default:
      break;
  }
  s.keys.RestoreMenuBar();
  dialogs.DrawQuickKeys(false);
}

bool MainMenu::OptionsLocked() const {
  return shell_.config.Record.OptionsLocked;
}

void MainMenu::ToggleLock() {
  Shell& s = shell_;
  // Changing the lock is not a change of the configuration.
  s.config.Record.OptionsLocked = !(OptionsLocked() && AskPassword());
  s.machine.speaker().Sound(kLockToneHz);
  s.machine.Delay(kLockToneMs);
  s.machine.speaker().NoSound();
}

void MainMenu::ShowLogoAgain() {
  Shell& s = shell_;
  s.graphics.DrawBox(s.machine, 3, 16, 492, 196, 0, 15);
  s.logo.ShowLogo();
  s.graphics.DrawBox(s.machine, 3, 16, 492, 196, kOutputBackColour, 15);
  RedrawOutput();
}

void MainMenu::RunQuitQuestion() {
  Shell& s = shell_;
  Dialogs& dialogs = s.dialogs;
  s.graphics.ShowPanelIcon(s.machine, kQuestionPicture);
  dialogs.ShowPanelLine(1, GetMessage(kMsgPanelQuit));
  dialogs.ShowPanelLine(2, GetMessage(kMsgPanelAreYouSure));
  QuitRequested = dialogs.AskYesNo(514, 63, false);
  dialogs.ShowPanelLine(4, dialogs.YesNoText[QuitRequested ? 1 : 0]);
  if (QuitRequested && s.config.ConfigChanged) AskSaveConfig();
}

void MainMenu::AskSaveConfig() {
  Dialogs& dialogs = shell_.dialogs;
  dialogs.OpenMessageBox();
  dialogs.ShowMessageLine(2, GetMessage(kMsgConfigChanged));
  dialogs.ShowMessageLine(4, GetMessage(kMsgSaveConfig));
  const bool save = dialogs.AskYesNo(316, 115, true);
  dialogs.CloseMessageBox();
  if (save) shell_.config.SaveConfig(true);
}

void MainMenu::OfferSaveOnClose() {
  Shell& s = shell_;
  if (!s.config.ConfigChanged) return;
  // The user closed the window: a changed configuration is not dropped without
  // asking. A second close request, or a script that has run out, ends the run
  // without saving.
  s.machine.DeferClose();
  try {
    if (s.machine.video().Mode() != pc::VideoMode::kGraphics) {
      s.windows.RestoreScreen(true);
    }
    s.keys.ClearZones();
    AskSaveConfig();
  } catch (const pc::CloseRequest&) {
  }
  s.machine.RequestClose();
}

}  // namespace korvane
