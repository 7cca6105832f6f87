// The end of a run started with /AUTO=: its exit status tells a timer whether an
// infected object was seen (4), unless something that says more happened (the
// time limit 124, a program ended for staying quiet 3), a scanner that failed
// without a find gives 5, and a headless run prints every line of the scan's
// output. The test program stands in for the scanners.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/headless_shell.h"
#include "support/process.h"

namespace korvane::test {
namespace {

class UnattendedRun : public HeadlessShellTest {
 protected:
  UnattendedRun() : HeadlessShellTest({"SCAN.EXE", "NETSCAN.EXE", "CLEAN.EXE"}) {}
};

const std::string kInfected =
    "Scanning A:\r\n"
    "A:\\GAMES\\PLAY.COM  infected\r\n"
    "  Found the Jerusalem virus [JERU]\r\n";
const std::string kClean = "Scanning A:\r\nA:\\GAMES\\PLAY.COM  ok\r\n";
const std::string kFoundLine = "  Found the Jerusalem virus [JERU]";

TEST_F(UnattendedRun, TheExitStatusSaysWhatTheRunSaw) {
  struct Case {
    const char* what;
    std::string scanner_output;
    std::string script;
    std::vector<std::string> args;
    std::string scanner_sleep_ms;  // empty: none
    int status;
    bool result_printed;  // the scan's lines on standard output
  };
  const std::vector<Case> cases = {
      {"infected, ends after the scan", kInfected, "", {"/AUTO=A,QUIT"}, "", 4, true},
      {"clean", kClean, "", {"/AUTO=A,QUIT"}, "", 0, true},
      {"a virus active in memory, no file",
       "Scanning A:\r\nA:\\GAMES\\PLAY.COM  ok\r\n  Found the [JERU] virus active in memory.\r\n",
       "",
       {"/AUTO=A,QUIT"},
       "",
       4,
       true},
      {"infected, cleaned in the menu that follows",
       kInfected,
       "key y\nkey Esc\n",
       {"/auto=a"},
       "",
       4,
       true},
      {"infected, --quiet", kInfected, "", {"--quiet", "/AUTO=A,QUIT"}, "", 4, false},
      {"infected, started without /AUTO=", kInfected, "wait 6s\nkey F1\nkey n\n", {}, "", 0, false},
      {"infected, the scanner ended for staying quiet",
       kInfected,
       "key n\n",
       {"--quiet-limit", "1s", "/AUTO=A,QUIT"},
       "30000",
       3,
       true},
      {"infected, the time limit passed",
       kInfected,
       "",
       {"--quiet-limit", "0", "--time-limit", "1s", "/AUTO=A,QUIT"},
       "30000",
       124,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no Clean Up queue kept by the one before.
    std::filesystem::remove_all(data_home_ / "korvane");
    Give("OUTPUT_SCAN", c.scanner_output);
    env_.erase(std::remove_if(env_.begin(), env_.end(),
                              [](const std::string& e) {
                                return e.rfind("KORVANE_TESTPROG_SLEEP_SCAN=", 0) == 0;
                              }),
               env_.end());
    if (!c.scanner_sleep_ms.empty()) {
      env_.push_back("KORVANE_TESTPROG_SLEEP_SCAN=" + c.scanner_sleep_ms);
    }
    const ProcessResult r = Run(c.script, c.args);
    EXPECT_EQ(r.exit_code, c.status) << r.err;
    EXPECT_EQ(r.out.find("A:\\GAMES\\PLAY.COM") != std::string::npos, c.result_printed) << r.out;
  }
}

// A scan that did not run whole is no clean scan: a scanner that ends with an
// error status (no signature database, files it could not read) or is not there
// at all fails the run with 5, unless it found something (4 says more).
TEST_F(UnattendedRun, AScannerThatFailsWithoutAFindEndsWith5) {
  const struct {
    const char* what;
    std::string output;
    const char* exit;
    int status;
  } cases[] = {
      {"an error status, nothing found", "Scanning A:\r\nThere is no signature database.\r\n", "2",
       5},
      {"an error status with a find", kInfected, "1", 4},
      {"a clean scan", kClean, "0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Give("OUTPUT_SCAN", c.output);
    std::erase_if(env_,
                  [](const std::string& e) { return e.starts_with("KORVANE_TESTPROG_EXIT"); });
    env_.push_back(std::string("KORVANE_TESTPROG_EXIT_SCAN=") + c.exit);
    EXPECT_EQ(Run("", {"/AUTO=A,QUIT"}).exit_code, c.status);
  }
  std::filesystem::remove(dir_ / "SCAN.EXE");
  const ProcessResult r = Run("", {"/AUTO=A,QUIT"});
  EXPECT_EQ(r.exit_code, 5) << r.out;
}

// Standard output carries every line the scanner printed, whole: forty findings,
// far more than the window's 22 rows, a line wider than the window, and a count
// rewritten in place once in its last form. The window itself shows its last rows
// as before.
TEST_F(UnattendedRun, StandardOutputCarriesEveryLineWholeAndTheWindowItsLastRows) {
  const std::string wide = "A:\\" + std::string(110, 'W') + ".COM  not scanned: cannot be read";
  std::string output = "Scanning A:\r\n" + wide + "\r\n";
  output += "Files: 10\rFiles: 20\rFiles: 40\r\n";
  std::vector<std::string> findings;
  for (int i = 1; i <= 40; ++i) {
    const std::string path = "A:\\GAMES\\PLAY" + std::to_string(i) + ".COM";
    output += path + "  infected\r\n" + kFoundLine + "\r\n";
    findings.push_back(path + "  infected");
  }
  output += "40 listed: 0 clean, 40 infected.   \r\n\r\n";
  Give("OUTPUT_SCAN", output);
  const ProcessResult r = Run("text window.txt\n", {"/AUTO=A,QUIT"});
  ASSERT_EQ(r.exit_code, 4) << r.err;
  // The start-up line, the banner, then the scan's lines as the scanner wrote them,
  // trailing blanks and the blank line at the end gone.
  std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "Creating Configuration File . . .\r");
  EXPECT_EQ(lines[1], "Korvane EGA");
  const auto scan = std::find(lines.begin(), lines.end(), "Scanning A:");
  ASSERT_NE(scan, lines.end()) << r.out;
  std::vector<std::string> expected = {"Scanning A:", wide, "Files: 40"};
  for (const std::string& finding : findings) {
    expected.push_back(finding);
    expected.push_back(kFoundLine);
  }
  expected.push_back("40 listed: 0 clean, 40 infected.");
  // Last, where the queue is kept for the next start.
  expected.push_back("Clean Up of 40 files is offered at the next start (kept in " +
                     (data_home_ / "korvane/CLEANUP.QUE") + ").");
  EXPECT_EQ(std::vector<std::string>(scan, lines.end()), expected);
  // The window: the last lines of the scan, above the blank line the scanner ended
  // with and the cursor's row, as it always was.
  std::vector<std::string> expected_window(lines.end() - 21, lines.end() - 1);
  expected_window.resize(22);
  EXPECT_EQ(Window("window.txt"), expected_window);
}

// The Clean Up queue holds 150 entries: the findings past them are said, in the run
// and in the question of the next start, which offers the 150.
TEST_F(UnattendedRun, FindingsPastTheQueuesCapacityAreSaid) {
  std::string output = "Scanning A:\r\n";
  for (int i = 1; i <= 151; ++i) {
    output += "A:\\GAMES\\PLAY" + std::to_string(i) + ".COM  infected\r\n" + kFoundLine + "\r\n";
  }
  Give("OUTPUT_SCAN", output);
  const ProcessResult timer = Run("", {"/AUTO=A,QUIT"});
  ASSERT_EQ(timer.exit_code, 4) << timer.err;
  EXPECT_NE(timer.out.find("\n1 more infected file is not queued (150 at most): scan again after "
                           "Clean Up.\nClean Up of 150 files is offered at the next start"),
            std::string::npos)
      << timer.out;
  EXPECT_EQ(Run("wait 6s\nkey n\n").exit_code, 0);
  EXPECT_TRUE(Drawn("found 151 infected files, 150 queued."));
  EXPECT_TRUE(Drawn("An unattended scan on 12/10/2026 09:05PM"));
}

TEST_F(UnattendedRun, AStartThatFailsEndsWith1EvenWhenDrivesWereGiven) {
  WriteFile(dir_ / "KORVANE.CFG", "KV-02.50 an old file");
  Give("OUTPUT_SCAN", kInfected);
  const ProcessResult r = Run("", {"/AUTO=A,QUIT"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Obsolete configuration file"), std::string::npos) << r.out;
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace korvane::test
