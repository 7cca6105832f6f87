// korvane-scan: the reference scanner the demo installs as SCAN.EXE and
// NETSCAN.EXE. It looks for the standard antivirus test string and reports each
// file that holds it in the lines the shell recognises: the file's DOS path at the
// start of a line, and below it a line with "  Found" and the identifier in
// square brackets.

#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/report.h"
#include "common/safe_name.h"
#include "common/tail.h"
#include "common/test_string.h"

namespace outside {
namespace {

int Scan(const CommandTail& tail) {
  if (tail.target.empty()) {
    Report::Say("Usage: SCAN drive:[\\path] [/SUB] [/A] [/E extensions] [/REPORT file]");
    return 1;
  }
  const DriveMap drives = DriveMap::FromEnvironment();
  std::string report_path;
  if (const auto name = tail.Value("REPORT")) report_path = drives.ToHost(*name).value_or("");
  Report report(report_path);
  Report::Say("Korvane reference scanner");
  if (report.Failed()) Report::Say("The report file cannot be written.");
  report.Note("Korvane reference scanner report");

  FileChoice choice;
  choice.subfolders = tail.Has("SUB");
  choice.all_files = tail.Has("A");
  if (tail.Has("E")) choice.extra_extensions = tail.switches.at("E");

  const auto host = drives.ToHost(tail.target);
  if (!host) {
    report.Line("Drive " + tail.target.substr(0, 2) + " is not available.");
    return 1;
  }
  const auto files = FilesToCheck(*host, choice);
  if (!files) {
    report.Line(tail.target + " does not exist.");
    return 1;
  }
  report.Line("Scanning " + PrintableDosPath(drives, *host) +
              (choice.subfolders ? " and its subfolders" : ""));

  int scanned = 0, infected = 0;
  for (const auto& file : *files) {
    // Never a name the shell could read as something else.
    const std::string dos = PrintableDosPath(drives, file);
    const auto head = ReadHead(file, 128);
    if (!head) {
      report.Line(dos + "  cannot be read");
      continue;
    }
    ++scanned;
    if (!HoldsTestString(*head)) {
      Report::Say(dos + "  ok");
      continue;
    }
    ++infected;
    report.Line(dos + "  infected");
    report.Line("  Found the standard antivirus test string " + std::string(kTestStringId));
  }
  report.Line("");
  report.Line(std::to_string(scanned) + (scanned == 1 ? " file" : " files") + " scanned, " +
              std::to_string(infected) + " infected.");
  return 0;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) {
  return outside::Scan(outside::ParseCommandTail(std::vector<std::string>(argv + 1, argv + argc)));
}
