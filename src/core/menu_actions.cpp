// What the main menu's items and quick keys do. Each action owns the keyboard
// until its dialog closes; the menu redraws itself afterwards.

#include "core/main_menu.h"
#include "core/shell.h"

namespace korvane {

void MainMenu::VirusScanItem() {
  // The scan options dialog at (12, 12) in run mode.
}

void MainMenu::CleanUpItem() {
  // The Clean Up options dialog at (148, 12) in run mode.
}

void MainMenu::InformationItem() {
  // The virus information screen.
}

void MainMenu::SetUpItem() {
  // The Set Up menu.
}

void MainMenu::DosShellItem() {
  // The DOS shell.
}

void MainMenu::QuickKeyScan(int k, char /*drive*/) {
  Shell& s = shell_;
  // A clean-up queue left from an earlier scan is offered first; the scan of
  // the drive runs while the menu bar is dimmed and box k is marked as running.
  s.dialogs.DrawQuickKeys(true, static_cast<screen::KeyCodeValue>(screen::kcF1 + k - 1));
  s.graphics.DimMenuBar(s.machine);
  s.keys.RestoreMenuBar();
  s.dialogs.DrawQuickKeys(false);
}

bool MainMenu::AskPassword() {
  // The password prompt; until it exists nothing unlocks the options.
  return false;
}

void MainMenu::RedrawOutput() {
  // The output window's lines, drawn again by the capture module.
}

void MainMenu::StartupBanner() {
  // The output window's cursor at its first cell, and the start-up lines.
}

}  // namespace korvane
