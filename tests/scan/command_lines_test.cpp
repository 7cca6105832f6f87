/*
 * Checks the command tails built for the scanner and the disinfector. Each case starts from a
 * fresh default configuration, flips some numbered switches or record fields, and compares the
 * tail, the report flag and the chosen program with fixed strings. The scanner tests also check
 * that building a tail leaves the stored record byte for byte as it was. One test moves the
 * configuration folder to a path with a blank and checks where the temporary report goes.
 */
#include "scan/command_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::TempDir;
using test::TestMachine;

// The overlay extension list of a default record, as every tail expects it after /E unless a case
// empties the list.
const std::string kOverlays = ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF";
// Full path of the temporary report file in the configuration folder, expected after /REPORT when
// the report goes to a file.
const std::string kTemp = "C:\\KORVANE\\KORVANE.\x7f\x7f\x7f";

// A configuration as the tests start it: defaults, C:\KORVANE\ as its folder.
struct Settings {
  // Local programs live in C:\AV\, network ones in Z:\NET\, and D: and E: count as network drives.
  Settings() {
    config.ConfigDir = "C:\\KORVANE\\";
    config.ScanProgramDir = "C:\\AV\\";
    config.NetScanProgramDir = "Z:\\NET\\";
    config.Record.NetworkDrives = "DE";
  }
  // Switch k (from 1) turned from its default.
  void ToggleScan(std::initializer_list<std::size_t> flags) {
    // Switches are numbered from 1 as in the cases, so switch 16 is index 15.
    for (std::size_t k : flags) Toggle(config.Record.ScanSwitches[k - 1]);
  }
  void ToggleClean(std::initializer_list<std::size_t> flags) {
    for (std::size_t k : flags) Toggle(config.Record.CleanSwitches[k - 1]);
  }
  // Flipping rather than setting lets each case name only the switches that differ from the
  // defaults.
  static void Toggle(text::Flag& flag) { flag = !flag; }

  // Members are built in declaration order: the folder first, then the machine in it, then the
  // configuration on that machine, so this order must stay.
  TempDir dir;
  TestMachine tm{dir.path()};
  Config config{*tm.machine};
};

using Adjust = std::function<void(Settings&, ConfigRecord&)>;

// The expected tails give the word for each switch: 1 /NLZ, 2 /D, 3 /M, 4 /A, 5 /E, 6 /NOMEM, 7
// /MANY, 8 /UNATTEND, 9 /SUB, 10 /AV, 11 /RV, 12 /CV, 13 /X, 14 /REPORT, 15 /EXT; switch 16 turned
// off gives /NOPAUSE.
TEST(CommandLines, ScannerTails) {
  // Flags are toggled from the defaults: all clear but 16, "Pause on full screen".
  const struct {
    const char* name;
    Adjust setup;
    std::string target;
    std::string tail;
    // True only where the tail names the temporary file, so the caller must read a report back
    // afterwards.
    bool report;
  } cases[] = {
      {"defaults", {}, "C:", "C:", false},
      {"all files and subfolders",
       [](auto& t, auto&) {
         t.ToggleScan({4, 9});
       },
       "C:", "C: /A /SUB", false},
      {"network folder, overlays, no pause",
       [](auto& t, auto&) {
         t.ToggleScan({5, 16, 8});
       },
       "D:\\UTIL", "D:\\UTIL /E " + kOverlays + " /UNATTEND /NOPAUSE", false},
      {"every switch on a local drive",
       [](auto& t, auto& r) {
         t.ToggleScan({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
         r.ScanVirusDataFile = "EXTRA.DAT";
       },
       "A:\\X",
       "A:\\X /NLZ /D /M /A /E " + kOverlays + " /NOMEM /MANY /SUB /AV /RV /CV /X /REPORT " +
           kTemp + " /EXT EXTRA.DAT /NOPAUSE",
       true},
      {"many only for local, unattend only for network",
       [](auto& t, auto&) {
         t.ToggleScan({7, 8});
       },
       "E:", "E: /UNATTEND", false},
      {"a drive in neither list is a network drive",
       [](auto& t, auto&) {
         t.ToggleScan({7, 8});
       },
       "Q:", "Q: /UNATTEND", false},
      {"empty overlay list",
       [](auto& t, auto& r) {
         t.ToggleScan({5});
         r.ScanOverlayExtensions = "";
       },
       "C:", "C: /E", false},
      {"report to NUL gets the temporary file", [](auto& t, auto&) { t.ToggleScan({14}); },
       "C:", "C: /REPORT " + kTemp, true},
      {"report to CON: the bare word",
       [](auto& t, auto& r) {
         t.ToggleScan({14, 16});
         r.ScanReportFile = "CON";
       },
       "C:", "C: /REPORT /NOPAUSE", false},
      {"\"con\" is a file name",
       [](auto& t, auto& r) {
         t.ToggleScan({14});
         r.ScanReportFile = "con";
       },
       "C:", "C: /REPORT " + kTemp, true},
      {"report with no file name",
       [](auto& t, auto& r) {
         t.ToggleScan({14});
         r.ScanReportFile = "";
       },
       "C:", "C: /REPORT", false},
      {"external data file left empty",
       [](auto& t, auto&) {
         // The empty data file name still gets its blank, so two blanks stand between /EXT and
         // /NOPAUSE.
         t.ToggleScan({15, 16});
       },
       "C:", "C: /EXT  /NOPAUSE", false},
      {"external data file empty at the end", [](auto& t, auto&) { t.ToggleScan({15}); },
       "C:", "C: /EXT ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings fresh;
    // An empty setup leaves the defaults, as in the first case.
    if (c.setup) c.setup(fresh, fresh.config.Record);
    // Copied before the call so the check below catches any switch the builder changes while
    // choosing words.
    const ConfigRecord before = fresh.config.Record;
    const ScanCall call = ScanCommandLine(fresh.config, c.target);
    EXPECT_EQ(call.tail, c.tail);
    EXPECT_EQ(call.report_wanted, c.report);
    // The stored flags are left as they were.
    EXPECT_EQ(text::ToBytes(fresh.config.Record), text::ToBytes(before));
  }
}

// The drive of the target chooses the program, its folder and the window caption.
TEST(CommandLines, LocalDrivesGetTheScanner) {
  Settings s;
  ScanCall call = ScanCommandLine(s.config, "B:\\GAMES");
  EXPECT_TRUE(call.local);
  EXPECT_EQ(call.ProgramPath(), "C:\\AV\\SCAN.EXE");
  EXPECT_EQ(call.program_name, "SCAN.EXE");
  EXPECT_EQ(call.caption, "Virus Scan...");
  // A lower-case "c:" is not taken as the local C: drive.
  for (const char* target : {"D:", "Z:", "c:"}) {
    call = ScanCommandLine(s.config, target);
    EXPECT_FALSE(call.local) << target;
    EXPECT_EQ(call.ProgramPath(), "Z:\\NET\\NETSCAN.EXE");
    EXPECT_EQ(call.caption, "Net Scan...");
  }
}

// The same builder serves the options dialog and the Clean Up queue. Queue tails always carry
// /NOMEM, never /A, /E or /MANY, and leave out /REPORT when the report goes to CON.
TEST(CommandLines, DisinfectorTails) {
  const struct {
    const char* name;
    Adjust setup;
    bool from_dialog;
    std::string tail;
    bool report;
  } cases[] = {
      {"dialog, defaults", {}, true, "C:\\GAMES [JERU]", false},
      {"dialog, every switch",
       [](auto& t, auto&) {
         t.ToggleClean({1, 2, 3, 4, 5, 6});
       },
       true, "C:\\GAMES [JERU] /A /E " + kOverlays + " /NOMEM /MANY /REPORT " + kTemp + " /NOPAUSE",
       true},
      {"dialog, report to CON",
       [](auto& t, auto& r) {
         t.ToggleClean({5});
         r.CleanReportFile = "CON";
       },
       true, "C:\\GAMES [JERU] /REPORT", false},
      {"dialog, empty overlay list",
       [](auto& t, auto& r) {
         t.ToggleClean({2});
         r.CleanOverlayExtensions = "";
       },
       true, "C:\\GAMES [JERU] /E", false},
      {"queue, defaults: always without memory", {}, false, "C:\\GAMES [JERU] /NOMEM", false},
      {"queue, never all files, overlays or many",
       [](auto& t, auto&) {
         t.ToggleClean({1, 2, 3, 4, 6});
       },
       false, "C:\\GAMES [JERU] /NOMEM /NOPAUSE", false},
      {"queue, report", [](auto& t, auto&) { t.ToggleClean({5}); }, false,
       "C:\\GAMES [JERU] /NOMEM /REPORT " + kTemp, true},
      {"queue, report to CON: no word",
       [](auto& t, auto& r) {
         t.ToggleClean({5});
         r.CleanReportFile = "CON";
       },
       false, "C:\\GAMES [JERU] /NOMEM", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings fresh;
    if (c.setup) c.setup(fresh, fresh.config.Record);
    // The target and the virus name lead every tail, in that order, before any switch.
    const CleanCall call = CleanCommandLine(fresh.config, "C:\\GAMES", "[JERU]", c.from_dialog);
    EXPECT_EQ(call.tail, c.tail);
    EXPECT_EQ(call.report_wanted, c.report);
  }
}

// A blank would split the report path into two arguments, so the tail carries only the file name
// and the programs, started in C:\WORK\, find it there.
TEST(CommandLines, TheReportPathInATailNeverHoldsABlank) {
  // A configuration folder with a blank: the report goes to the start-up
  // directory, where the programs start, and the tail names it without a folder.
  Settings s;
  s.config.ConfigDir = "Z:\\HOME\\ANN\\MY FILES\\";
  s.config.StartDir = "C:\\WORK\\";
  s.ToggleScan({14});
  s.ToggleClean({5});
  EXPECT_EQ(TempReportFile(s.config), "C:\\WORK\\KORVANE.\x7f\x7f\x7f");
  EXPECT_EQ(ScanCommandLine(s.config, "C:").tail, "C: /REPORT KORVANE.\x7f\x7f\x7f");
  EXPECT_EQ(CleanCommandLine(s.config, "C:", "[JERU]", false).tail,
            "C: [JERU] /NOMEM /REPORT KORVANE.\x7f\x7f\x7f");
}

}  // namespace
}  // namespace korvane
