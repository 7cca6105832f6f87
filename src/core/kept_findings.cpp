/*
 * Keeps an unattended run's Clean Up queue in a file in the data folder and offers it at a later
 * start. Keep writes the file when a run ends. Load reads and checks it into kept_. Offer asks
 * once and, on Yes, runs Clean Up on the entries it can reach. Offer acts only on what Load
 * stored.
 */
#include "core/kept_findings.h"

#include <utility>

#include "base/host_texts.h"
#include "pc/kept_file.h"
#include "scan/report_file.h"

namespace korvane {

std::string KeptFindings::File() const {
  return data_folder_ + "/" + std::string(kKeptQueueName);
}

void KeptFindings::Keep() {
  const Capture& capture = parts_.capture;
  // Nothing is kept without a data folder or when no scan started; the start time goes into the
  // kept queue.
  if (data_folder_.empty() || !parts_.scan.ScanStarted) return;
  const CleanUpQueue& queue = capture.Queue();
  if (queue.Empty()) {
    // An empty queue drops the file when infections were seen or the scanner did not fail; a
    // failed scanner that saw nothing leaves an older kept file in place.
    if (capture.InfectedSeen() || !parts_.scan.ScannerFailed) pc::RemoveKeptFile(File());
    return;
  }
  const KeptQueue kept = KeepQueue(queue, *parts_.scan.ScanStarted, parts_.machine.dos().drives());
  // An empty result means the write worked; otherwise it is the reason given in the log line.
  const std::string why = pc::WriteKeptFile(File(), KeptQueueText(kept));
  parts_.machine.ReportUnattendedLine(why.empty() ? host_texts::KeptQueueLine(queue.Count(), File())
                                                  : host_texts::KeptQueueFailedLine(File(), why));
}

void KeptFindings::Load(std::vector<std::string>& notes) {
  if (data_folder_.empty()) return;
  const pc::KeptFile file = pc::ReadKeptFile(File());
  // A missing file is silent; any other refusal, or contents ReadKeptQueue cannot turn into a
  // queue, gives a note instead.
  if (file.refusal == pc::TrustedFile::Refusal::kMissing) return;
  if (file.refusal == pc::TrustedFile::Refusal::kNone) kept_ = ReadKeptQueue(file.contents);
  if (!kept_) {
    notes.push_back(host_texts::KeptQueueRefusedLine(
        File(), file.refusal == pc::TrustedFile::Refusal::kNone ? host_texts::kKeptQueueDamaged
                                                                : file.why));
  }
}

void KeptFindings::Offer() {
  if (!kept_) return;
  // exchange empties kept_, so a second Offer does nothing.
  const KeptQueue kept = *std::exchange(kept_, std::nullopt);
  screen::Dialogs& dialogs = parts_.dialogs;
  dialogs.OpenMessageBox();
  dialogs.ShowMessageLine(2, std::string(host_texts::kKeptScanOn) + ReportStartText(kept.scanned));
  dialogs.ShowMessageLine(3, host_texts::KeptFoundLine(kept.found, kept.entries.size()));
  dialogs.ShowMessageLine(4, host_texts::kKeptRunCleanUp);
  dialogs.ShowMessageLine(5, host_texts::kKeptNotAgain);
  dialogs.Beep();
  const bool yes = dialogs.AskYesNo(316, 115, true);
  dialogs.CloseMessageBox();
  // Answered either way, it is not offered again.
  pc::RemoveKeptFile(File());
  if (!yes) return;
  ReachedQueue reached = ReachWithDrives(kept, parts_.machine.dos());
  // Entries whose drives cannot be reached are reported and left out of the queue.
  for (const CleanUpEntry& entry : reached.unreachable) {
    parts_.capture.SayLine(
        host_texts::KeptUnreachableLine(entry.Target.view(), entry.VirusId.view()));
  }
  // The reached entries replace the capture's queue before Clean Up runs on it.
  parts_.capture.Queue() = std::move(reached.queue);
  parts_.programs.RunCleanUpQueue();
}

}  // namespace korvane
