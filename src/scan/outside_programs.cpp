#include "scan/outside_programs.h"

#include <algorithm>

#include "base/host_texts.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/file_ops.h"
#include "pc/dos/program_runner.h"
#include "scan/command_lines.h"
#include "scan/report_file.h"

namespace korvane {
namespace {

using screen::kInsectPicture;
using screen::kNoPicture;
using screen::kPrescriptionPicture;
using screen::kSkullPicture;

bool IsControlCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A target with a control character is not handed to the disinfector: no
// program should get a name that the scanner's output made up that way.
bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControlCharacter);
}

// Tells in the output window that an entry was left alone.
void ShowNotCleaned(Capture& capture, const CleanUpEntry& entry) {
  capture.SayLine(entry.Target.str() + " " + entry.VirusId.str() + " not cleaned");
}

}  // namespace

bool ProgramFileExists(pc::Dos& dos, std::string_view path) {
  return text::FileReadable(dos, path);
}

bool OutsidePrograms::AskToGoOnWithCleanUp(MessageId first_text) {
  screen::Dialogs& dialogs = dialogs_;
  dialogs.OpenMessageBox();
  dialogs.ShowMessageLine(2, GetMessage(first_text));
  dialogs.ShowMessageLine(4, GetMessage(kMsgGoOnWithCleanUp1));
  dialogs.ShowMessageLine(5, GetMessage(kMsgGoOnWithCleanUp2));
  dialogs.Beep();
  const bool yes = dialogs.AskYesNo(316, 115, true);
  dialogs.CloseMessageBox();
  return yes;
}

void OutsidePrograms::ShowCleanUpVirus() {
  dialogs_.ShowStatus(clean_virus_.VirusId.view());
}

void OutsidePrograms::RunOutsideProgram(std::string_view program_path, std::string_view tail,
                                        std::string_view target, bool watch,
                                        std::string_view report_file, bool report_wanted) {
  pc::Machine& machine = machine_;
  Capture& capture = capture_;
  pc::DateTime start;
  if (report_wanted) start = machine.dos().Now();  // the header shows when it started

  capture.StartCapture(watch, target.substr(0, 2));
  pc::ProgramRunner runner(machine);
  pc::ProgramCall call;
  call.on_break = [&capture] { capture.BreakHandler(); };
  scan_.LastDosError = runner.RunDos(program_path, tail, std::move(call));
  scan_.LastReturnCode = scan_.LastDosError == 0 ? runner.ReturnCode() : 0;
  capture.StopCapture();

  graphics_.ShowPanelIcon(machine, kNoPicture);
  const bool closing = machine.CloseRequested();
  if (scan_.LastDosError != 0 && !closing) dialogs_.ShowDosError(scan_.LastDosError);
  const std::string temp = TempReportFile(config_);
  if (report_wanted && text::FileExists(machine.dos(), temp)) {
    // A report file that cannot take the entry is the user's to mend.
    const std::uint16_t error = AppendReport(machine.dos(), report_file, temp, start);
    if (error != pc::dos_error::kNone && !closing) dialogs_.ShowDosError(error);
  }
  // The window was closed while the program ran: it has been ended, and the
  // shell follows.
  if (closing) throw pc::CloseRequest{};
}

void OutsidePrograms::RunScanner(std::string_view target) {
  const ScanCall call = ScanCommandLine(config_, target);
  screen::Dialogs& dialogs = dialogs_;
  if (!ProgramFileExists(machine_.dos(), call.ProgramPath())) {
    scan_.ScannerFailed = true;
    dialogs.ShowNotFound(call.program_name);
    return;
  }
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, GetMessage(kMsgPanelRunning));
  dialogs.ShowPanelLine(4, call.caption);
  graphics_.ShowPanelIcon(machine_, kInsectPicture);

  const ConfigRecord& r = config_.Record;
  scan_.ScanStarted = machine_.dos().Now();
  RunOutsideProgram(call.ProgramPath(), call.tail, target, true, r.ScanReportFile.view(),
                    call.report_wanted);
  // Reports past the queue's capacity are said: no finding goes without a word.
  if (const std::size_t left = capture_.Queue().Left(); left != 0) {
    capture_.SayLine(host_texts::QueueLeftLine(left));
  }
  // A scanner that finds something may say so in its status too; one that
  // found nothing and still failed did not scan everything.
  if (scan_.LastDosError == 0 && scan_.LastReturnCode == kScannerSignaturesOld) {
    scan_.SignaturesOld = true;
  } else if (scan_.LastDosError != 0 || scan_.LastReturnCode != 0) {
    scan_.ScannerFailed = true;
  }
  if (capture_.Queue().Empty() || scan_.LastDosError != 0) return;
  if (!r.AutoCleanUp) {
    dialogs.ClearPanel();
    for (int line = 1; line <= 3; ++line)
      dialogs.ShowPanelLine(line, GetMessage(kMsgPanelTexts, line));
    graphics_.ShowPanelIcon(machine_, kSkullPicture);
    // No keeps the queue for the next quick key to offer.
    if (!dialogs.AskYesNo(514, 68, true)) return;
  }
  RunCleanUpQueue();
}

void OutsidePrograms::RunDisinfector(std::string_view target, std::string_view virus_id,
                                     bool from_dialog) {
  const ConfigRecord& r = config_.Record;
  const std::string program = config_.CleanProgramDir + r.CleanProgram.str();
  screen::Dialogs& dialogs = dialogs_;
  if (!ProgramFileExists(machine_.dos(), program)) {
    dialogs.ShowNotFound(r.CleanProgram.view());
    return;
  }
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, GetMessage(kMsgPanelRunningClean));
  dialogs.ShowPanelLine(4, GetMessage(kMsgPanelCleanUp));
  graphics_.ShowPanelIcon(machine_, kPrescriptionPicture);
  const CleanCall call = CleanCommandLine(config_, target, virus_id, from_dialog);
  RunOutsideProgram(program, call.tail, target, false, r.CleanReportFile.view(),
                    call.report_wanted);
}

void OutsidePrograms::RunCleanUpQueue() {
  CleanUpQueue& queue = capture_.Queue();
  scan_.LastDosError = 0;
  const ConfigRecord& r = config_.Record;
  if (!ProgramFileExists(machine_.dos(), config_.CleanProgramDir + r.CleanProgram.str())) {
    dialogs_.ShowNotFound(r.CleanProgram.view());
    queue.Clear();
    return;
  }
  bool go_on = true;
  while (!queue.Empty() && go_on) {
    const CleanUpEntry entry = queue.Take();
    // An entry without an identifier names no virus to remove.
    if (HoldsControlCharacter(entry.Target.view())) {
      ShowNotCleaned(capture_, entry);
    } else if (!entry.VirusId.empty()) {
      dialogs_.ShowStatus(entry.VirusId.view());
      RunDisinfector(entry.Target.view(), entry.VirusId.view(), false);
    }
    if (capture_.BreakSeen() && !queue.Empty()) {
      go_on = AskToGoOnWithCleanUp(kMsgCleanUpAborted);
    } else {
      go_on = scan_.LastDosError == 0;
    }
  }
  ShowCleanUpVirus();
}

void OutsidePrograms::CheckCleanUpQueue() {
  scan_.QueueChoice = false;
  if (capture_.Queue().Empty()) return;
  scan_.QueueChoice = AskToGoOnWithCleanUp(kMsgQueueHasData);
  if (scan_.QueueChoice) RunCleanUpQueue();
}

}  // namespace korvane
