#pragma once
// Running the outside programs: the scanner or network scanner for a target, the
// disinfector by hand or once for every entry of the clean-up queue. Each run is
// captured into the output window; a wanted report is copied into the user's
// report file afterwards.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/config.h"
#include "base/message_table.h"
#include "base/text/fixed_string.h"
#include "base/virus_record.h"
#include "pc/dos/dos.h"
#include "pc/machine.h"
#include "scan/capture.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"

namespace korvane {

// The scan module's run-time state; nothing of it is saved.
struct ScanState {
  text::FixedString<64> ScanPath;   // "File path to scan": empty or starting with "\"
  text::FixedString<64> CleanPath;  // "File path to clean"
  bool QueueChoice = false;         // the clean-up queue was run before a quick-key scan
  std::uint16_t LastDosError = 0;   // of the last program start; 0 when it ran
  std::uint8_t LastReturnCode = 0;  // the last program's own exit status
  // A scanner could not be found or started, or ended with an error status: the
  // scan did not run whole, whatever the output window shows.
  bool ScannerFailed = false;
  // A scanner ran whole and found nothing, but said (by kScannerSignaturesOld) that its
  // signatures are out of date.
  bool SignaturesOld = false;
  std::optional<pc::DateTime> ScanStarted;  // of the last scan; none before the first
};

// The exit status by which a scanner says it ran whole and found nothing, but with
// signatures over seven days old (the ClamAV bridge does).
inline constexpr std::uint8_t kScannerSignaturesOld = 4;

// An outside program's file is there when it can be opened for reading. (Program
// files on this system are seldom writable by their users, so the test for a
// writable file that the settings' files get would find none of them.)
bool ProgramFileExists(pc::Dos& dos, std::string_view path);

class OutsidePrograms {
 public:
  // `clean_virus` is the virus Clean Up works on, shown again after a queue run.
  OutsidePrograms(pc::Machine& machine, Config& config, screen::GraphicsScreen& graphics,
                  screen::Dialogs& dialogs, Capture& capture, ScanState& scan,
                  const VirusRecord& clean_virus)
      : machine_(machine),
        config_(config),
        graphics_(graphics),
        dialogs_(dialogs),
        capture_(capture),
        scan_(scan),
        clean_virus_(clean_virus) {}

  // The run every outside program gets: the capture around it, the DOS error box
  // when it could not start, and the report copied when one was wanted. When the
  // host asked the program to end meanwhile, the shell ends after the run.
  void RunOutsideProgram(std::string_view program_path, std::string_view tail,
                         std::string_view target, bool watch, std::string_view report_file,
                         bool report_wanted);

  // A scan of `target` ("C:" or "C:\DIR") with the scanner its drive calls for;
  // reports of infected objects then offer the clean-up queue.
  void RunScanner(std::string_view target);
  // The disinfector for one virus on `target`.
  void RunDisinfector(std::string_view target, std::string_view virus_id, bool from_dialog);
  // The disinfector once for every queued entry, in order; a failed run or a
  // break the user does not want to go on from leaves the rest queued.
  void RunCleanUpQueue();
  // Before a quick-key scan: a queue left from an earlier scan is offered first.
  // Sets QueueChoice.
  void CheckCleanUpQueue();

 private:
  // "... Do you wish to continue with the / Clean Up sequence?" with Yes
  // preselected; true for Yes.
  bool AskToGoOnWithCleanUp(MessageId first_text);
  void ShowCleanUpVirus();

  pc::Machine& machine_;
  Config& config_;
  screen::GraphicsScreen& graphics_;
  screen::Dialogs& dialogs_;
  Capture& capture_;
  ScanState& scan_;
  const VirusRecord& clean_virus_;
};

}  // namespace korvane
