// A Linux home scanned as the desktop entry and the timer start the shell: with
// --data-home a new configuration takes every file in every folder of the home,
// F1 finds and quarantines what a folder deep down holds, and the timer's own
// command line (read from the example service) reports without cleaning and
// fails. The demo scanner and disinfector of the build stand along PATH.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>

#include "base/config_record.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

ConfigRecord HeaderOf(const std::string& file) {
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  std::copy_n(file.begin(), kConfigRecordSize, bytes.begin());
  return text::FromBytes<ConfigRecord>(bytes);
}

// The arguments of the example service's ExecStart line, without the program.
std::vector<std::string> TimerArguments() {
  std::istringstream service(
      ReadFile(std::string(KORVANE_SOURCE_DIR) + "/dist/korvane-scan.service"));
  for (std::string line; std::getline(service, line);) {
    if (line.rfind("ExecStart=", 0) != 0) continue;
    std::istringstream words(line.substr(10));
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    if (!args.empty() && args.front().find("korvane") != std::string::npos) {
      args.erase(args.begin());
      return args;
    }
  }
  return {};
}

class HomeScan : public ::testing::Test {
 protected:
  HomeScan() {
    for (const char* folder : {"home/Downloads/old", "data", "programs", "start"}) {
      fs::create_directories(root_ / folder);
    }
    fs::create_symlink(BinPath("korvane-scan"), root_ / "programs/SCAN.EXE");
    fs::create_symlink(BinPath("korvane-scan"), root_ / "programs/NETSCAN.EXE");
    fs::create_symlink(BinPath("korvane-clean"), root_ / "programs/CLEAN.EXE");
    // Neither is a program file: only "Scan all files" sees them.
    WriteFile(root_ / "home/notes.txt", TestString());
    WriteFile(root_ / "home/Downloads/old/invoice.pdf", TestString());
    WriteFile(root_ / "home/Downloads/letter.txt", "Dear Ann,\n");
  }

  // In the start folder unless `dir` names another; what it drew is in drawn.txt.
  ProcessResult Shell(const std::string& script, std::vector<std::string> args,
                      const std::string& dir = "") {
    WriteFile(root_ / "keys.txt", script);
    fs::remove(root_ / "drawn.txt");
    args.insert(args.begin(),
                {"--headless", "--keys", root_ / "keys.txt", "--text-log", root_ / "drawn.txt"});
    return RunProcess(BinPath("korvane"), args, dir.empty() ? root_ / "start" : dir,
                      {"PATH=" + (root_ / "programs") + ":/usr/bin:/bin",
                       "HOME=" + (root_ / "home"), "XDG_DATA_HOME=" + (root_ / "data")});
  }
  bool Drawn(const std::string& text) const {
    return ReadFile(root_ / "drawn.txt").find(text) != std::string::npos;
  }

  std::string Data(const std::string& name) const { return root_ / ("data/korvane/" + name); }

  TempDir root_;
};

TEST_F(HomeScan, ANewConfigurationInTheDataFolderScansTheWholeHome) {
  ASSERT_EQ(Shell("", {"--data-home"}).exit_code, 0);
  const ConfigRecord r = HeaderOf(ReadFile(Data("KORVANE.CFG")));
  ConfigRecord expected = DefaultConfigRecord();
  for (const std::size_t k : {4, 9, 14}) expected.ScanSwitches[k - 1] = true;  // A, SUB, REPORT
  expected.CleanSwitches[1 - 1] = true;  // Clean Up's "Check all files"
  expected.ScanReportFile = "C:\\SCAN.REP";
  expected.LocalDrives = "AC";
  expected.QuickKeyDrives = "A";
  expected.ProgramDir = r.ProgramDir;
  EXPECT_EQ(text::ToBytes(r), text::ToBytes(expected));
  EXPECT_FALSE(r.AutoCleanUp);
  EXPECT_FALSE(r.ProgramDir.empty());
}

TEST_F(HomeScan, ANewConfigurationInTheStartFolderKeepsTheDefaults) {
  ASSERT_EQ(Shell("", {}).exit_code, 0);
  const std::string file = ReadFile(root_ / "start/KORVANE.CFG");
  ASSERT_EQ(file.size(), 2415u);
  ConfigRecord expected = DefaultConfigRecord();
  expected.ProgramDir = HeaderOf(file).ProgramDir;
  const auto bytes = text::ToBytes(expected);
  EXPECT_EQ(file.substr(0, kConfigRecordSize), std::string(bytes.begin(), bytes.end()));
}

TEST_F(HomeScan, F1FindsAndQuarantinesEveryInfectedFileOfTheHome) {
  // Past the logo, F1, Yes to Clean Up; F2 to F4 have no drive and do nothing.
  const ProcessResult r =
      Shell("wait 6s\nkey F2\nkey F1\nkey y\nkey F3\nkey F4\n", {"--data-home"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(fs::exists(root_ / "home/notes.txt"));
  EXPECT_FALSE(fs::exists(root_ / "home/Downloads/old/invoice.pdf"));
  EXPECT_TRUE(fs::exists(Data("QUARANT/notes.txt")));
  EXPECT_TRUE(fs::exists(Data("QUARANT/invoice.pdf")));
  EXPECT_EQ(ReadFile(root_ / "home/Downloads/letter.txt"), "Dear Ann,\n");
  // The report collects in the data folder.
  const std::string report = ReadFile(Data("SCAN.REP"));
  EXPECT_NE(report.find("A:\\notes.txt  infected"), std::string::npos) << report;
  EXPECT_NE(report.find("A:\\Downloads\\old\\invoice.pdf  infected"), std::string::npos) << report;
  EXPECT_EQ(report.find("Scanning B:"), std::string::npos) << report;
}

// The report header's two lines for the machine's local time now.
std::string ReportHeaderNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "Report Date : %m/%d/%Y\r\n       Time : %I:%M%p\r\n", &local);
  return text;
}

TEST_F(HomeScan, TheTimersCommandLineReportsBothFilesCleansNothingAndFails) {
  const std::vector<std::string> args = TimerArguments();
  ASSERT_EQ(args, (std::vector<std::string>{"--headless", "--data-home", "/AUTO=A,QUIT"}));
  const std::string before = ReportHeaderNow();
  const ProcessResult r = Shell("", args);
  const std::string after = ReportHeaderNow();
  EXPECT_EQ(r.exit_code, 4) << r.err;
  // The journal of the service gets the scan's result.
  EXPECT_NE(r.out.find("A:\\notes.txt  infected"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("A:\\Downloads\\old\\invoice.pdf  infected"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(root_ / "home/notes.txt"));
  EXPECT_TRUE(fs::exists(root_ / "home/Downloads/old/invoice.pdf"));
  EXPECT_FALSE(fs::exists(Data("QUARANT")));
  // Dated with the machine's own date and time (the run may cross a minute, or midnight).
  const std::string report = ReadFile(Data("SCAN.REP"));
  EXPECT_NE(report.find("invoice.pdf  infected"), std::string::npos);
  EXPECT_TRUE(report.starts_with(before) || report.starts_with(after)) << report;
}

// The timer's findings wait in the data folder for the next start that is no
// unattended run, which asks about them once: when the scan ran and how many it
// found. Yes cleans them as after a scan, under the drives of that start: the
// desktop's, or a start in the data folder itself where A: is not the home.
TEST_F(HomeScan, TheTimersFindingsAreOfferedAtTheNextStartAndCleanedWithOneAnswer) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string dir;
  } cases[] = {
      {"the desktop's start", {"--data-home"}, ""},
      {"a start in the data folder, with no drive A:", {}, root_ / "data/korvane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(root_ / "home/notes.txt", TestString());
    WriteFile(root_ / "home/Downloads/old/invoice.pdf", TestString());
    fs::remove_all(Data("QUARANT"));
    const ProcessResult timer = Shell("", TimerArguments());
    ASSERT_EQ(timer.exit_code, 4) << timer.err;
    EXPECT_TRUE(timer.out.ends_with("Clean Up of 2 files is offered at the next start (kept in " +
                                    Data("CLEANUP.QUE") + ").\n"))
        << timer.out;
    EXPECT_EQ(fs::status(Data("CLEANUP.QUE")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // The logo, then one answer.
    const ProcessResult r = Shell("wait 6s\nkey y\n", c.args, c.dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(Drawn("An unattended scan on ")) << ReadFile(root_ / "drawn.txt");
    EXPECT_TRUE(Drawn("found 2 infected files."));
    EXPECT_FALSE(fs::exists(root_ / "home/notes.txt"));
    EXPECT_FALSE(fs::exists(root_ / "home/Downloads/old/invoice.pdf"));
    EXPECT_TRUE(fs::exists(Data("QUARANT/notes.txt")));
    EXPECT_TRUE(fs::exists(Data("QUARANT/invoice.pdf")));
    EXPECT_FALSE(fs::exists(Data("CLEANUP.QUE")));
    // Asked once.
    EXPECT_EQ(Shell("wait 6s\n", c.args, c.dir).exit_code, 0);
    EXPECT_FALSE(Drawn("An unattended scan on "));
  }
}

// No drops the queue; the next timer run replaces it, and one that finds nothing
// drops it too.
TEST_F(HomeScan, NoDropsTheKeptFindingsAndTheNextTimerRunReplacesThem) {
  ASSERT_EQ(Shell("", TimerArguments()).exit_code, 4);
  fs::remove(root_ / "home/notes.txt");
  ASSERT_EQ(Shell("", TimerArguments()).exit_code, 4);
  EXPECT_EQ(Shell("wait 6s\nkey n\n", {"--data-home"}).exit_code, 0);
  EXPECT_TRUE(Drawn("found 1 infected file.")) << ReadFile(root_ / "drawn.txt");
  EXPECT_TRUE(fs::exists(root_ / "home/Downloads/old/invoice.pdf"));
  EXPECT_FALSE(fs::exists(Data("QUARANT")));
  EXPECT_FALSE(fs::exists(Data("CLEANUP.QUE")));

  ASSERT_EQ(Shell("", TimerArguments()).exit_code, 4);
  fs::remove(root_ / "home/Downloads/old/invoice.pdf");
  ASSERT_EQ(Shell("", TimerArguments()).exit_code, 0);
  EXPECT_FALSE(fs::exists(Data("CLEANUP.QUE")));
}

// A kept queue decides what Clean Up moves: one that another user could have
// written is not offered, and a line under the start-up lines says why.
TEST_F(HomeScan, AKeptQueueThatCannotBeTrustedIsRefusedWithALine) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> plant;
    const char* why;
  } cases[] = {
      {"writable by others", [](const std::string& file) { chmod(file.c_str(), 0666); },
       "other users may write to it"},
      {"another user's",
       [](const std::string& file) { ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0); },
       "it belongs to another user"},
      {"a link to the user's own",
       [this](const std::string& file) {
         fs::rename(file, root_ / "elsewhere.que");
         fs::create_symlink(root_ / "elsewhere.que", file);
       },
       "it is not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "another user's" && geteuid() != 0) continue;
    ASSERT_EQ(Shell("", TimerArguments()).exit_code, 4);
    c.plant(Data("CLEANUP.QUE"));
    const ProcessResult r =
        Shell("wait 6s\ntext " + (root_ / "window.txt") + "\nkey y\n", {"--data-home"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(Drawn("An unattended scan on "));
    // The window's rows, each 80 columns, one after the other: a long line whole.
    std::string window = ReadFile(root_ / "window.txt");
    std::erase(window, '\n');
    EXPECT_NE(
        window.find("The kept Clean Up queue " + Data("CLEANUP.QUE") + " is not used: " + c.why),
        std::string::npos)
        << window;
    EXPECT_TRUE(fs::exists(root_ / "home/notes.txt"));
    fs::remove(Data("CLEANUP.QUE"));
  }
}

}  // namespace
}  // namespace korvane::test
