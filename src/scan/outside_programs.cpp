#include "scan/outside_programs.h"

#include "core/message_table.h"
#include "core/shell.h"
#include "pc/dos/program_runner.h"
#include "scan/command_lines.h"
#include "scan/report_file.h"
#include "screen/text/file_ops.h"

namespace korvane {
namespace {

using screen::kInsectPicture;
using screen::kNoPicture;
using screen::kPrescriptionPicture;
using screen::kSkullPicture;

constexpr int kPanelTexts = 16;
constexpr int kMessageTexts = 17;

// "... Do you wish to continue with the / Clean Up sequence?" with Yes
// preselected; true for Yes.
bool AskToGoOnWithCleanUp(Shell& shell, int first_text) {
  screen::Dialogs& dialogs = shell.dialogs;
  dialogs.OpenMessageBox();
  dialogs.ShowMessageLine(2, GetMessage(kMessageTexts, first_text));
  dialogs.ShowMessageLine(4, GetMessage(kMessageTexts, 8));
  dialogs.ShowMessageLine(5, GetMessage(kMessageTexts, 9));
  dialogs.Beep();
  const bool yes = dialogs.AskYesNo(316, 115, true);
  dialogs.CloseMessageBox();
  return yes;
}

void ShowCleanUpVirus(Shell& shell) {
  shell.dialogs.ShowStatus(shell.virus_list.CleanVirusRecord.VirusId.view());
}

}  // namespace

bool ProgramFileExists(pc::Dos& dos, std::string_view path) {
  return text::FileReadable(dos, path);
}

void RunOutsideProgram(Shell& shell, std::string_view program_path, std::string_view tail,
                       std::string_view target, bool watch, std::string_view report_file,
                       bool report_wanted) {
  pc::Machine& machine = shell.machine;
  Capture& capture = shell.capture;
  pc::DateTime start;
  if (report_wanted) start = machine.dos().Now();  // the header shows when it started

  capture.StartCapture(watch, target.substr(0, 2));
  pc::ProgramRunner runner(machine);
  pc::ProgramCall call;
  call.on_break = [&capture] { capture.BreakHandler(); };
  shell.scan.LastDosError = runner.RunDos(program_path, tail, std::move(call));
  capture.StopCapture();

  shell.graphics.ShowPanelIcon(machine, kNoPicture);
  const bool closing = machine.host().CloseRequested();
  if (shell.scan.LastDosError != 0 && !closing) shell.dialogs.ShowDosError(shell.scan.LastDosError);
  const std::string temp = TempReportFile(shell.config);
  if (report_wanted && text::FileExists(machine.dos(), temp)) {
    AppendReport(machine.dos(), report_file, temp, start);
  }
  // The window was closed while the program ran: it has been ended, and the
  // shell follows.
  if (closing) throw pc::CloseRequest{};
}

void RunScanner(Shell& shell, std::string_view target) {
  const ScanCall call = ScanCommandLine(shell.config, target);
  screen::Dialogs& dialogs = shell.dialogs;
  if (!ProgramFileExists(shell.machine.dos(), call.ProgramPath())) {
    dialogs.ShowNotFound(call.program_name);
    return;
  }
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, GetMessage(kPanelTexts, 9));
  dialogs.ShowPanelLine(4, call.caption);
  shell.graphics.ShowPanelIcon(shell.machine, kInsectPicture);

  const ConfigRecord& r = shell.config.Record;
  RunOutsideProgram(shell, call.ProgramPath(), call.tail, target, true, r.ScanReportFile.view(),
                    call.report_wanted);
  if (shell.capture.Queue().Empty() || shell.scan.LastDosError != 0) return;
  if (!r.AutoCleanUp) {
    dialogs.ClearPanel();
    for (int line = 1; line <= 3; ++line)
      dialogs.ShowPanelLine(line, GetMessage(kPanelTexts, line));
    shell.graphics.ShowPanelIcon(shell.machine, kSkullPicture);
    // No keeps the queue for the next quick key to offer.
    if (!dialogs.AskYesNo(514, 68, true)) return;
  }
  RunCleanUpQueue(shell);
}

void RunDisinfector(Shell& shell, std::string_view target, std::string_view virus_id,
                    bool from_dialog) {
  const ConfigRecord& r = shell.config.Record;
  const std::string program = shell.config.CleanProgramDir + r.CleanProgram.str();
  screen::Dialogs& dialogs = shell.dialogs;
  if (!ProgramFileExists(shell.machine.dos(), program)) {
    dialogs.ShowNotFound(r.CleanProgram.view());
    return;
  }
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, GetMessage(kPanelTexts, 12));
  dialogs.ShowPanelLine(4, GetMessage(kPanelTexts, 13));
  shell.graphics.ShowPanelIcon(shell.machine, kPrescriptionPicture);
  const CleanCall call = CleanCommandLine(shell.config, target, virus_id, from_dialog);
  RunOutsideProgram(shell, program, call.tail, target, false, r.CleanReportFile.view(),
                    call.report_wanted);
}

void RunCleanUpQueue(Shell& shell) {
  CleanUpQueue& queue = shell.capture.Queue();
  shell.scan.LastDosError = 0;
  const ConfigRecord& r = shell.config.Record;
  if (!ProgramFileExists(shell.machine.dos(),
                         shell.config.CleanProgramDir + r.CleanProgram.str())) {
    shell.dialogs.ShowNotFound(r.CleanProgram.view());
    queue.Clear();
    return;
  }
  bool go_on = true;
  while (!queue.Empty() && go_on) {
    const CleanUpEntry entry = queue.Take();
    // An entry without an identifier names no virus to remove.
    if (!entry.VirusId.empty()) {
      shell.dialogs.ShowStatus(entry.VirusId.view());
      RunDisinfector(shell, entry.Target.view(), entry.VirusId.view(), false);
    }
    if (shell.capture.BreakSeen() && !queue.Empty()) {
      go_on = AskToGoOnWithCleanUp(shell, 6);  // "User aborted Clean Up with Ctrl-Break"
    } else {
      go_on = shell.scan.LastDosError == 0;
    }
  }
  ShowCleanUpVirus(shell);
}

void CheckCleanUpQueue(Shell& shell) {
  shell.scan.QueueChoice = false;
  if (shell.capture.Queue().Empty()) return;
  shell.scan.QueueChoice = AskToGoOnWithCleanUp(shell, 7);  // "CLEAN UP QUEUE STILL HAS DATA!"
  if (shell.scan.QueueChoice) RunCleanUpQueue(shell);
}

}  // namespace korvane
