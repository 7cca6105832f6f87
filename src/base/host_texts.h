#pragma once
// The texts of both programs that the DOS programs never had: what this
// system's own additions (the batch form, command-line checks, new refusals)
// print. New texts of that kind go here, never as literals in the code; the
// DOS programs' own texts stay in the message table and the utility's text file.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::host_texts {

// The update utility's batch form.
inline constexpr std::string_view kBatchUsage =
    "batch form (no screen; exit status 0 success, 1 error of the run, 2 wrong usage):\n"
    "  --batch               one update run, progress on standard output\n"
    "  --config FILE         the configuration file (*.CFG; else found as the menu finds it)\n"
    "  --list FILE           the virus list (else found as the menu finds it)\n"
    "  --all, --extinct      include all viruses, include extinct ones\n";
inline constexpr std::string_view kBatchNeedsAFile = " needs a file";  // after the option
inline constexpr std::string_view kBatchWithoutScreen = "--batch runs without a screen or a script";
inline constexpr std::string_view kBatchOnNoDrive = " lies on no drive";  // after the file
inline constexpr std::string_view kBatchConfigNotCfg =
    "the configuration file's name must end in .CFG";
// An end signal stopped the run; the configuration file is as it was.
inline constexpr std::string_view kBatchEndedBySignal =
    "ended by a signal before the update was done";

// A virus list without its start line: the run stops instead of importing nothing.
inline constexpr std::string_view kNotAVirusList =
    " is not a virus list: it has no \"V V V\" line.";
// A virus list whose entries the import cannot read (written in some other form):
// the run stops instead of replacing the user's records with the built-in ones.
inline constexpr std::string_view kNoVirusEntry =
    " holds no virus entry: a name and [identifier] in columns 1 to 27.";

// A scan reported more infected files than the Clean Up queue holds.
inline std::string QueueLeftLine(std::size_t left) {
  return std::to_string(left) +
         (left == 1 ? " more infected file is" : " more infected files are") +
         " not queued (150 at most): scan again after Clean Up.";
}

// The Clean Up queue an unattended run keeps in the data folder for the next start.
// Its question, a message box line each (at most 40 characters): "An unattended
// scan on 12/10/2026 09:05PM" / "found 3 infected files." / ...
inline constexpr std::string_view kKeptScanOn = "An unattended scan on ";
inline std::string KeptFoundLine(std::size_t found, std::size_t queued) {
  std::string line =
      "found " + std::to_string(found) + (found == 1 ? " infected file" : " infected files");
  if (queued < found) line += ", " + std::to_string(queued) + " queued";
  return line + ".";
}
inline constexpr std::string_view kKeptRunCleanUp = "Run Clean Up on them now?";
inline constexpr std::string_view kKeptNotAgain = "No: they are not offered again.";
// At the end of the run, for its log.
inline std::string KeptQueueLine(std::size_t queued, const std::string& file) {
  return "Clean Up of " + std::to_string(queued) + (queued == 1 ? " file" : " files") +
         " is offered at the next start (kept in " + file + ").";
}
inline std::string KeptQueueFailedLine(const std::string& file, std::string_view why) {
  return "The Clean Up queue cannot be kept in " + file + ": " + std::string(why) + ".";
}
// At a start, under the start-up lines.
inline std::string KeptQueueRefusedLine(const std::string& file, std::string_view why) {
  return "The kept Clean Up queue " + file + " is not used: " + std::string(why) +
         ". An unattended scan that finds something replaces it.";
}
inline constexpr std::string_view kKeptQueueDamaged = "it is no Clean Up queue of this program";
// An entry no drive of this start names.
inline std::string KeptUnreachableLine(std::string_view target, std::string_view id) {
  return std::string(target) + " " + std::string(id) +
         " not cleaned: no drive of this start holds it.";
}

}  // namespace korvane::host_texts
