// What the main menu's items and quick keys do. Each action owns the keyboard
// until its dialog closes; the menu redraws itself afterwards.

#include "core/main_menu.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "core/dos_shell.h"
#include "core/password_prompt.h"
#include "core/shell.h"
#include "scan/clean_up_dialog.h"
#include "scan/program_setup_dialog.h"
#include "scan/scan_options_dialog.h"

namespace korvane {

void MainMenu::VirusScanItem() {
  shell_.scan_options.Run(kScanDialogRunX, kScanDialogRunY);
}

void MainMenu::CleanUpItem() {
  shell_.clean_up_options.Run(kCleanUpDialogRunX, kCleanUpDialogRunY);
}

void MainMenu::InformationItem() {
  shell_.virus_information.ShowVirusInformation();
}

void MainMenu::SetUpItem() {
  shell_.set_up.Run();
}

void MainMenu::DosShellItem() {
  DosShell(shell_);
}

SetUpEntries Shell::SetUpEntriesOfShell() {
  // The option dialogs in their set-up places; the virus list as its editor,
  // starting on record 1.
  return {
      [this] {
        ProgramSetupDialog(machine, graphics, keys, windows, dialogs, config, SearchPath).Run();
      },
      [this] { scan_options.Run(80, 12); },
      [this] { clean_up_options.Run(104, 40); },
      [this] {
        std::uint16_t first = 1;
        virus_browser.BrowseVirusList(kVirusEditorX, kVirusEditorY, first);
      },
  };
}

void MainMenu::QuickKeyScan(int k, char drive) {
  Shell& s = shell_;
  // A clean-up queue left from an earlier scan is offered first, and run instead
  // of the scan when the user wants it.
  s.programs.CheckCleanUpQueue();
  if (s.scan.QueueChoice) return;
  s.dialogs.DrawQuickKeys(true, static_cast<screen::KeyCodeValue>(screen::kcF1 + k - 1));
  s.graphics.DimMenuBar(s.machine);
  s.programs.RunScanner(std::string{drive, ':'});
  s.keys.RestoreMenuBar();
  s.dialogs.DrawQuickKeys(false);
}

bool MainMenu::AskPassword() {
  Shell& s = shell_;
  return korvane::AskPassword(s.machine, s.graphics, s.keys, s.dialogs,
                              s.config.Record.Password.view(), s.core.MasterValue);
}

void MainMenu::RedrawOutput() {
  shell_.capture.RedrawOutput();
}

void MainMenu::StartupBanner() {
  Shell& s = shell_;
  s.output_view.DrawBlock(1, 1);
  // Written to the console through the capture, without watching, for a target
  // that names no drive.
  s.capture.StartCapture(false, "\x04");
  for (int i = 1; i <= 5; ++i) {
    std::string line = GetMessage(kMsgBanner, i);
    if (line.size() > 60) line.resize(60);
    line = ReplaceFirst("*", shell_texts::kVersionText,
                        ReplaceFirst("&", shell_texts::kEditionName, line));
    s.machine.ConsoleWrite(line + "\r\n");
  }
  s.machine.ConsoleWrite("\r\n");
  s.capture.StopCapture();
}

}  // namespace korvane
