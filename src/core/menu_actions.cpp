// What the main menu's quick keys, lock and start-up lines do. Each action owns
// the keyboard until its dialog closes; the menu redraws itself afterwards.

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "core/main_menu.h"
#include "core/password_prompt.h"
#include "pc/machine.h"

namespace korvane {

void MainMenu::QuickKeyScan(int k, char drive) {
  screen::Toolkit& s = parts_.screen;
  // A clean-up queue left from an earlier scan is offered first, and run instead
  // of the scan when the user wants it.
  parts_.programs.CheckCleanUpQueue();
  if (parts_.scan.QueueChoice) return;
  s.dialogs.DrawQuickKeys(true, static_cast<keys::KeyCodeValue>(keys::kcF1 + k - 1));
  s.graphics.DimMenuBar(parts_.machine);
  parts_.programs.RunScanner(std::string{drive, ':'});
  s.keys.RestoreMenuBar();
  s.dialogs.DrawQuickKeys(false);
}

bool MainMenu::AskPassword() {
  screen::Toolkit& s = parts_.screen;
  return korvane::AskPassword(parts_.machine, s.graphics, s.dialogs,
                              parts_.config.Record.Password.view(), parts_.master);
}

void MainMenu::StartupBanner() {
  pc::Machine& m = parts_.machine;
  parts_.output_view.DrawBlock(1, 1);
  // Written to the console through the capture, without watching, for a target
  // that names no drive.
  parts_.capture.StartCapture(false, "\x04");
  for (int i = 1; i <= 5; ++i) {
    std::string line = GetMessage(kMsgBanner, i);
    if (line.size() > 60) line.resize(60);
    line = ReplaceFirst("*", shell_texts::kVersionText,
                        ReplaceFirst("&", shell_texts::kEditionName, line));
    m.ConsoleWrite(line + "\r\n");
  }
  m.ConsoleWrite("\r\n");
  // What the start found and left as it was, where the user reads on.
  for (const std::string& note : parts_.config.StartNotes) m.ConsoleWrite(note + "\r\n\r\n");
  parts_.capture.StopCapture();
}

}  // namespace korvane
