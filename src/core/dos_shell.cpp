#include "core/dos_shell.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "pc/dos/program_runner.h"
#include "pc/video/text_terminal.h"

namespace korvane {

void DosShell(const DosShellParts& parts) {
  pc::Machine& machine = parts.machine;
  parts.screen.windows.SaveScreen(true);
  // The interpreter's prompt follows on the same line.
  machine.ConsoleWrite(GetMessage(kMsgTypeExit));

  const std::string& interpreter = parts.interpreter;
  if (interpreter.empty()) {
    parts.scan.LastDosError = pc::dos_error::kFileNotFound;
  } else {
    // The interpreter's output goes through a terminal emulator onto the text
    // screen; the terminal's answers to its queries go back as its input.
    pc::TextTerminal terminal(machine.video().text());
    pc::ProgramRunner runner(machine);
    terminal.SetAnswers([&runner](std::string_view bytes) { runner.SendInput(bytes); });
    pc::ProgramCall call;
    call.break_mode = pc::BreakMode::kTerminal;
    call.columns = pc::TextScreen::kColumns;
    call.rows = pc::TextScreen::kRows;
    call.environment = {"TERM=xterm"};
    call.exit_in_any_case = true;
    call.output = [&terminal](std::string_view bytes) { terminal.Feed(bytes); };
    parts.scan.LastDosError = runner.RunDos(interpreter, "", std::move(call));
  }

  parts.screen.windows.RestoreScreen(true);
  parts.capture.RedrawOutput();
  parts.screen.dialogs.ShowStatus(parts.clean_virus.VirusId.view());
  if (machine.CloseRequested()) throw pc::CloseRequest{};
  if (parts.scan.LastDosError != 0) parts.screen.dialogs.ShowDosError(parts.scan.LastDosError);
}

}  // namespace korvane
