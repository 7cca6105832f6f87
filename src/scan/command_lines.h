#pragma once
// The command tails of the outside programs, built from the settings: the
// scanners get the target and a switch word per chosen option; the disinfector
// gets the target, the virus identifier in brackets and its switches. Values are
// inserted as they stand, without quoting.

#include <string>
#include <string_view>

#include "base/config.h"

namespace korvane {

// Where an outside program is told to write its report: the shell copies it
// into the user's report file afterwards. "KORVANE." and three characters of
// code 127, in the configuration file's folder; when that folder's path holds a
// blank (a command tail is split at blanks), in the start-up directory, where the
// programs start.
std::string TempReportFile(const Config& config);
// The same file as the command tails name it: without a folder when it is in the
// start-up directory for want of a path without blanks.
std::string TempReportArgument(const Config& config);

// The report is wanted when its flag is set and the file named is neither
// empty nor exactly "CON".
bool ReportWanted(bool flag, std::string_view report_file);

// The scanner for a target: local drives (those in LocalDrives) get the scanner,
// every other drive the network scanner.
struct ScanCall {
  bool local = true;
  std::string program_dir;   // empty or ending in "\"
  std::string program_name;  // the file name, as the settings give it
  std::string caption;       // "Virus Scan..." or "Net Scan..."
  std::string tail;
  bool report_wanted = false;

  std::string ProgramPath() const { return program_dir + program_name; }
};
ScanCall ScanCommandLine(const Config& config, std::string_view target);

struct CleanCall {
  std::string tail;
  bool report_wanted = false;
};
// From the Clean Up options dialog every chosen switch is passed; from the
// clean-up queue a fixed small set.
CleanCall CleanCommandLine(const Config& config, std::string_view target, std::string_view virus_id,
                           bool from_dialog);

}  // namespace korvane
