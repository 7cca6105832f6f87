// Scanning and cleaning through the shell, headless: the test program stands in
// for the scanners and the disinfector, logging how it was called.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "base/config_record.h"
#include "support/headless_shell.h"
#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class ScanShell : public HeadlessShellTest {
 protected:
  ScanShell() : HeadlessShellTest({"SCAN.EXE", "NETSCAN.EXE", "CLEAN.EXE"}) {}

  // The configuration as a first run creates it, then changed by `edit`.
  void Configure(const std::function<void(ConfigRecord&)>& edit) {
    if (!fs::exists(dir_ / "KORVANE.CFG")) Run("");
    std::string file = ReadFile(dir_ / "KORVANE.CFG");
    std::array<std::uint8_t, kConfigRecordSize> bytes{};
    std::copy_n(file.begin(), kConfigRecordSize, bytes.begin());
    auto record = text::FromBytes<ConfigRecord>(bytes);
    edit(record);
    const auto out = text::ToBytes(record);
    std::copy(out.begin(), out.end(), file.begin());
    WriteFile(dir_ / "KORVANE.CFG", file);
  }
};

// Past the logo (five seconds or a key).
const std::string kStart = "wait 6s\n";

const std::string kTwoReports =
    "Scanning C:\r\n"
    "C:\\DOS\\EDIT.COM  infected\r\n"
    "  Found the Jerusalem virus [JERU]\r\n"
    "C:\\DOS\\EDIT.COM  infected\r\n"
    "  Found the Jerusalem virus [JERU]\r\n"
    "  Found the [JERU] virus active in memory.\r\n"
    "Scanning (H = Help)\r\n"
    "  Found the [STONED] virus in the boot sector\r\n";

TEST_F(ScanShell, QuickKeyScanOffersCleanUpForEachInfectedObjectOnce) {
  Give("OUTPUT_SCAN", kTwoReports);
  Give("OUTPUT_CLEAN", "cleaned\r\n");
  const auto r = Run(kStart + "key F1\ntext scanned.txt\nkey y\ntext cleaned.txt\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"SCAN.EXE|A:", "CLEAN.EXE|C:\\DOS\\EDIT.COM|[JERU]|/NOMEM",
                                      "CLEAN.EXE|A:|[STONED]|/NOMEM"}));
  EXPECT_TRUE(Drawn("VIRUS DETECTED!"));
  EXPECT_TRUE(Drawn("Execute Clean Up"));
  // The banner, then the scan's output in the window.
  const auto window = Window("cleaned.txt");
  ASSERT_EQ(window.size(), 22u);
  EXPECT_EQ(window[0], "Korvane EGA");
  EXPECT_EQ(window[1], "Version 3.00");
  EXPECT_EQ(window[6], "Scanning C:");
  EXPECT_EQ(window[14], "cleaned");
  EXPECT_EQ(window[15], "cleaned");
}

TEST_F(ScanShell, ABreakAndNoLeaveTheRestQueuedForTheNextQuickKey) {
  Give("OUTPUT_SCAN",
       "C:\\A.EXE\r\n  Found [ONE]\r\nC:\\B.EXE\r\n  Found [TWO]\r\nC:\\C.EXE\r\n  Found "
       "[THREE]\r\n");
  Give("OUTPUT_CLEAN_2", "working\r\n^C\r\n");
  // Yes to Clean Up; after the break No; the next quick key offers the rest, Yes.
  Run(kStart + "key F1\nkey y\nkey n\nkey F2\nkey y\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:", "CLEAN.EXE|C:\\A.EXE|[ONE]|/NOMEM",
                                               "CLEAN.EXE|C:\\B.EXE|[TWO]|/NOMEM",
                                               "CLEAN.EXE|C:\\C.EXE|[THREE]|/NOMEM"}));
  EXPECT_TRUE(Drawn("User aborted Clean Up with Ctrl-Break"));
  EXPECT_TRUE(Drawn("CLEAN UP QUEUE STILL HAS DATA!"));
}

TEST_F(ScanShell, CtrlCIsABreakOnlyWhenTheProgramSaysSo) {
  Give("OUTPUT_SCAN", "C:\\A.EXE\r\n  Found [ONE]\r\nC:\\B.EXE\r\n  Found [TWO]\r\n");
  Give("OUTPUT_CLEAN", "cleaning\r\n");
  const std::string script = kStart + "key F1\nkey y\nprogram-key Ctrl-C\nkey n\nkey Esc\n";
  // A disinfector that lets DOS handle Ctrl-C goes on; the echoed "^C" is no
  // break, and the queue runs on.
  env_.push_back("KORVANE_TESTPROG_SLEEP_CLEAN=1500");
  Run(script);
  EXPECT_EQ(Calls().size(), 3u);
  EXPECT_FALSE(Drawn("User aborted Clean Up with Ctrl-Break"));
  // One that handles it and says "^C": the user is asked, No keeps the rest.
  fs::remove(dir_ / "calls.log");
  fs::remove(dir_ / "drawn.txt");
  env_.push_back("KORVANE_TESTPROG_BREAK_CLEAN=1");
  Run(script);
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_TRUE(Drawn("User aborted Clean Up with Ctrl-Break"));
}

TEST_F(ScanShell, CtrlCStopsCleanUpAlsoForAProgramThatEndsWithoutAWord) {
  Give("OUTPUT_SCAN", "C:\\A.EXE\r\n  Found [ONE]\r\nC:\\B.EXE\r\n  Found [TWO]\r\n");
  // A disinfector that handles the interrupt itself and says nothing.
  fs::remove(dir_ / "CLEAN.EXE");
  WriteFile(dir_ / "CLEAN.EXE",
            "#!/bin/sh\ntrap 'exit 0' INT\necho \"$1\" >> cleaned.log\necho cleaning\n"
            "while :; do /bin/sleep 0.05; done\n");
  chmod((dir_ / "CLEAN.EXE").c_str(), 0755);
  const auto r =
      Run(kStart + "key F1\nkey y\nprogram-key Ctrl-C\nkey n\nkey Esc\n", {"--quiet-limit", "3s"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(Drawn("User aborted Clean Up with Ctrl-Break"));
  EXPECT_EQ(ReadFile(dir_ / "cleaned.log"), "C:\\A.EXE\n");
}

TEST_F(ScanShell, ACrLfTheScannerWritesItselfIsOneLineEnd) {
  // Through the terminal's own output processing: each line is examined once, so
  // the report after the help line is queued once, for the file.
  env_.push_back("KORVANE_TESTPROG_COOKED_SCAN=1");
  Give("OUTPUT_SCAN",
       "C:\\GAMES\\PLAY.COM\r\nScanning C: (H = Help)\r\n  Found the Jerusalem virus "
       "[JERU]\r\n");
  Give("OUTPUT_CLEAN", "cleaned\r\n");
  Run(kStart + "key F1\nkey y\nkey Esc\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:",
                                               "CLEAN.EXE|C:\\GAMES\\PLAY.COM|[JERU]|/NOMEM"}));
}

TEST_F(ScanShell, NoToCleanUpKeepsTheQueueAndNoAgainLetsTheScanEmptyIt) {
  Give("OUTPUT_SCAN_1", "C:\\A.EXE\r\n  Found [ONE]\r\n");
  Run(kStart + "key F1\nkey n\nkey F1\nkey n\nkey Esc\n");
  // The second quick key offered the queue, No: the scan ran and found nothing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:", "SCAN.EXE|A:"}));
  EXPECT_TRUE(Drawn("CLEAN UP QUEUE STILL HAS DATA!"));
}

TEST_F(ScanShell, UnattendedScanTakesEachListedDriveWithItsScannerAndQuits) {
  Configure([](ConfigRecord& r) {
    r.LocalDrives = "C";
    r.NetworkDrives = "D";
    r.ScanSwitches[6] = true;  // scan multiple floppies: not unattended
    r.ScanSwitches[7] = true;  // the network error handler
  });
  Give("OUTPUT_SCAN", "nothing found\r\n");
  // No script: each scanner stays quiet a while and still runs to its own end.
  env_.push_back("KORVANE_TESTPROG_SLEEP=300");
  const auto r = Run("", {"/auto=dXc,quit"});
  EXPECT_EQ(r.exit_code, 0);
  // The multiple-floppy switch is off for the unattended scan.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|C:", "NETSCAN.EXE|D:|/UNATTEND"}));
  EXPECT_FALSE(Drawn("Are you sure?"));
  EXPECT_FALSE(Drawn("Main Menu"));
  EXPECT_EQ(r.err, "");
  // Not an item of the unattended scan: the setting is as it was.
  std::string file = ReadFile(dir_ / "KORVANE.CFG");
  EXPECT_EQ(file[382 + 6], 1);
}

TEST_F(ScanShell, AnUnattendedScannerRunsToItsEndOnceTheScriptHasRunOut) {
  // Each scanner notes its end; the script has run out before the first starts.
  const std::string notes = dir_ / "ends.log";
  for (const char* name : {"SCAN.EXE", "NETSCAN.EXE"}) {
    fs::remove(dir_ / name);
    WriteFile(dir_ / name,
              std::string("#!/bin/sh\nsleep 0.3\necho ") + name + " \"$1\" >> '" + notes + "'\n");
    chmod((dir_ / name).c_str(), 0755);
  }
  Configure([](ConfigRecord& r) {
    r.LocalDrives = "C";
    r.NetworkDrives = "D";
  });
  const auto r = Run("", {"/AUTO=DC,QUIT"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(notes), "SCAN.EXE C:\nNETSCAN.EXE D:\n");
}

TEST_F(ScanShell, NothingAScannerLeftRunsOnAfterTheShellHasEnded) {
  // Three nested sessions, each started by the one before, deaf to TERM and HUP;
  // three runs of the shell.
  Configure([](ConfigRecord& r) { r.LocalDrives = "C"; });
  env_.push_back("KORVANE_TESTPROG_SESSIONS_SCAN=3");
  env_.push_back("KORVANE_TESTPROG_PIDS=" + (dir_ / "pids"));
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove(dir_ / "pids");
    const auto r = Run("", {"/auto=c,quit"});
    EXPECT_EQ(r.exit_code, 0);
    std::istringstream pids(ReadFile(dir_ / "pids"));
    int left = 0;
    for (long pid = 0; pids >> pid; ++left) {
      const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
      EXPECT_EQ(stat, "") << pid << " still runs";
      if (!stat.empty()) kill(static_cast<pid_t>(pid), SIGKILL);
    }
    EXPECT_EQ(left, 3);
  }
}

TEST_F(ScanShell, AProgramQuietPastTheLimitWhileALineWaitsIsEndedAndTheRunFails) {
  Give("OUTPUT_SCAN", "C:\\A.EXE\r\n  Found [ONE]\r\n");
  env_.push_back("KORVANE_TESTPROG_SLEEP_SCAN=30000");
  const auto started = std::chrono::steady_clock::now();
  // `key n` waits for the scanner's end; the scanner stays quiet.
  const auto r = Run(kStart + "key F1\nkey n\nkey Esc\n", {"--quiet-limit", "1s"});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find("line 3 waits for the program to end"), std::string::npos) << r.err;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:"}));
  // The shell went on with what the scanner had said.
  EXPECT_TRUE(Drawn("VIRUS DETECTED!"));
}

TEST_F(ScanShell, QuietLimitIsAHostOptionWithZeroForNever) {
  env_.push_back("KORVANE_TESTPROG_SLEEP_SCAN=1500");
  auto r = Run(kStart + "key F1\nkey Esc\n", {"--quiet-limit", "0"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* bad : {"10", "soon", "-1s"}) {
    r = Run("", {"--quiet-limit", bad});
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_NE(r.err.find("--quiet-limit"), std::string::npos) << r.err;
  }
}

TEST_F(ScanShell, AWantedReportIsAppendedUnderTheStartTime) {
  Configure([](ConfigRecord& r) {
    r.ScanSwitches[13] = true;
    r.ScanReportFile = "SCAN.REP";
  });
  WriteFile(dir_ / "SCAN.REP", "earlier\r\n");
  Give("REPORT_SCAN", "line one\r\n" + std::string(100, 'x') + "\r\n");
  Run(kStart + "key F1\nkey Esc\n");
  const std::string temp = "C:\\KORVANE.\x7f\x7f\x7f";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:|/REPORT|" + temp}));
  EXPECT_EQ(ReadFile(dir_ / "SCAN.REP"),
            "earlier\r\n"
            "Report Date : 12/10/2026\r\n"
            "       Time : 09:05PM\r\n"
            "\r\n"
            "line one\r\n" +
                std::string(80, 'x') + "\r\n\r\n" + std::string(80, '=') + "\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "KORVANE.\x7f\x7f\x7f"));
}

TEST_F(ScanShell, AReportThatCannotBeWrittenIsADosErrorAndTheCleanUpOfferFollows) {
  // No print spooler on the PATH; a folder that does not exist.
  const struct {
    const char* report;
    const char* error;
  } cases[] = {{"PRN", "File access denied (5)"}, {"NOWHERE\\SCAN.REP", "Path not found (3)"}};
  Give("OUTPUT_SCAN", "C:\\A.EXE\r\n  Found [ONE]\r\n");
  Give("REPORT_SCAN", "line one\r\n");
  for (const auto& c : cases) {
    fs::remove(dir_ / "calls.log");
    Configure([&c](ConfigRecord& r) {
      r.ScanSwitches[13] = true;
      r.ScanReportFile = c.report;
    });
    const auto r = Run(kStart + "key F1\nkey Enter\nkey y\n");
    EXPECT_EQ(r.exit_code, 0) << c.report;
    EXPECT_TRUE(Drawn("A DOS ERROR OCCURED!")) << c.report;
    EXPECT_TRUE(Drawn(c.error)) << c.report;
    EXPECT_TRUE(Drawn("VIRUS DETECTED!")) << c.report;
    ASSERT_EQ(Calls().size(), 2u) << c.report;
    EXPECT_EQ(Calls()[1], "CLEAN.EXE|C:\\A.EXE|[ONE]|/NOMEM") << c.report;
    EXPECT_FALSE(fs::exists(dir_ / "KORVANE.\x7f\x7f\x7f")) << c.report;
  }
}

TEST_F(ScanShell, AProgramThatCannotRunIsReportedAndNothingIsQueued) {
  // Missing: the three-line box with its name.
  HideBridge();
  fs::remove(dir_ / "SCAN.EXE");
  Run(kStart + "key F1\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(Drawn("SCAN.EXE is not in the specified"));
  EXPECT_TRUE(Drawn("directory or DOS search path."));
  // There but not a program this system runs: the DOS error box.
  WriteFile(dir_ / "SCAN.EXE", "  Found [V]\r\n");
  chmod((dir_ / "SCAN.EXE").c_str(), 0644);
  Run(kStart + "key F1\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(Drawn("A DOS ERROR OCCURED!"));
  EXPECT_TRUE(Drawn("File access denied (5)"));
  EXPECT_FALSE(Drawn("VIRUS DETECTED!"));
  EXPECT_FALSE(fs::exists(dir_ / "calls.log"));
  // A FIFO in its place: looked at without waiting for a writer, and no program.
  fs::remove(dir_ / "SCAN.EXE");
  ASSERT_EQ(mkfifo((dir_ / "SCAN.EXE").c_str(), 0755), 0);
  Run(kStart + "key F1\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(Drawn("Invalid format (11)"));
}

TEST_F(ScanShell, AReadOnlyScannerInTheProgramFolderIsFound) {
  fs::create_directory(dir_ / "BIN");
  fs::copy_file(BinPath("korvane-testprog"), dir_ / "BIN/SCAN.EXE");
  chmod((dir_ / "BIN/SCAN.EXE").c_str(), 0555);
  fs::remove(dir_ / "SCAN.EXE");
  Configure([](ConfigRecord& r) { r.ProgramDir = "C:\\BIN\\"; });
  Run(kStart + "key F1\nkey Esc\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:"}));
  EXPECT_FALSE(Drawn("is not in the specified"));
}

TEST_F(ScanShell, TheTextLogHoldsTheGlyphsAsDrawnInUtf8) {
  Configure([](ConfigRecord& r) {
    r.Password = "X";
    r.OptionsLocked = true;
  });
  Run(kStart + "key Esc\n");
  // The diamond on the menu bar, and the padlock while the options are locked.
  EXPECT_TRUE(Drawn("4 2 0 \u2666\n"));
  EXPECT_TRUE(Drawn("\U0001F512"));
  EXPECT_FALSE(Drawn("\u0393"));  // the first glyph of a UTF-8 lead byte read as code page 437
}

TEST_F(ScanShell, DialogsPassTheirSwitches) {
  Configure([](ConfigRecord& r) { r.NetworkDrives = "D"; });
  // Virus/Net Scan: "Scan all files" on, the drive D (network), the path typed
  // with a blank, F10.
  const std::string scan =
      "key v\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
      "key Up\nkey Up\nkey Up\nkey Up\nkey Enter\nkey d\n"
      "click 310 184\ntype u til\nkey F10\n";
  // Clean Up: the virus list from "Stoned" (23) two down to "SURIV03", F10,
  // "Generate CleanUp report" on, F10.
  const std::string clean =
      "key c\nclick 380 72\nkey Down\nkey Down\nkey F10\n"
      "click 380 58\nkey F10\n";
  Run(kStart + scan + clean + "key Esc\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "NETSCAN.EXE|D:\\UTIL|/A",
                         "CLEAN.EXE|D:|[SURIVB]|/REPORT|C:\\KORVANE.\x7f\x7f\x7f",
                     }));
}

TEST_F(ScanShell, ACleanUpVirusOutsideTheListIsBroughtIntoIt) {
  // 0, and beyond the 30 records of the list: the dialog opens on the nearest
  // record, and F10 runs the disinfector for it.
  for (const int number : {0, 200}) {
    Configure(
        [number](ConfigRecord& r) { r.CleanVirusNumber = static_cast<std::uint16_t>(number); });
    fs::remove(dir_ / "calls.log");
    const auto r = Run(kStart + "key c\nkey F10\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << number;
    EXPECT_EQ(r.out.find("Disk read error"), std::string::npos) << r.out;
    EXPECT_EQ(Calls(), (std::vector<std::string>{number == 0 ? "CLEAN.EXE|A:|[1260]"
                                                             : "CLEAN.EXE|A:|[WHALE]"}));
  }
}

TEST_F(ScanShell, EscDropsTheOptionsButKeepsATypedPath) {
  // A path typed and "Scan all files" clicked on, then Esc; F10 the next time.
  Run(kStart + "key v\nclick 310 184\ntype keep\nkey Enter\nclick 310 50\nkey Esc\n" +
      "key v\nkey F10\nkey Esc\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:\\KEEP"}));
}

TEST_F(ScanShell, VirusPickerScrollsByPagesRowsAndArrows) {
  // The Clean Up dialog's virus field opens the picker; F10 there and in the
  // dialog runs the disinfector for the chosen virus.
  const std::string open = "key c\nclick 380 72\n";
  const std::string done = "key F10\nkey F10\n";
  Run(kStart +
      // From "Stoned" (23) two pages down, the second by the arrow: the last
      // page, the cursor on its first row, "Sunday" (24).
      open + "key PgDn\nclick 420 140\n" + done +
      // From 24 (rows 21-27): the first row, "Ping Pong-B".
      open + "click 200 90\n" + done +
      // Pages up to the top: record 1.
      open + "key PgUp\nkey PgUp\nclick 420 90\nkey PgUp\n" + done +
      // Esc keeps the record.
      open + "key Down\nkey Esc\nkey F10\n" + "key Esc\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"CLEAN.EXE|A:|[SUNDAY]", "CLEAN.EXE|A:|[PING]",
                                               "CLEAN.EXE|A:|[1260]", "CLEAN.EXE|A:|[1260]"}));
  EXPECT_TRUE(Drawn("[SUNDAY]"));
}

TEST_F(ScanShell, DosShellRunsTheInterpreterOnTheTextScreen) {
  env_.push_back("COMSPEC=/bin/sh");
  Give("OUTPUT_SCAN", "scanned\r\n");
  const auto r = Run(kStart +
                     "key F1\n"
                     "key d\n"
                     "wait 500ms\n"
                     "program-type echo made > made.txt\n"
                     "program-key Enter\n"
                     "wait 500ms\n"
                     "text shell.txt\n"
                     "program-type  Exit \n"  // DOS took commands in any case
                     "program-key Enter\n"
                     "key Esc\n"
                     "text back.txt\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "made.txt"), "made\n");
  EXPECT_NE(r.out.find("Type EXIT to return to Korvane ..."), std::string::npos) << r.out;
  const auto screen = Window("shell.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[0].rfind("Type EXIT to return to Korvane ...", 0), 0u) << screen[0];
  // Back in the menu, the output window as it was.
  const auto window = Window("back.txt");
  ASSERT_EQ(window.size(), 22u);
  EXPECT_EQ(window[6], "scanned");
  EXPECT_FALSE(Drawn("A DOS ERROR OCCURED!"));
}

TEST_F(ScanShell, AMissingInterpreterGivesTheDosErrorBox) {
  env_.push_back("COMSPEC=/bin/no-such-interpreter");
  Run(kStart + "key d\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(Drawn("A DOS ERROR OCCURED!"));
  EXPECT_TRUE(Drawn("File not found (2)"));
}

}  // namespace
}  // namespace korvane::test
