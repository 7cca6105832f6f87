// A Linux home scanned as the desktop entry and the timer start the shell: with
// --data-home a new configuration takes every file in every folder of the home,
// F1 finds and quarantines what a folder deep down holds, and the timer's own
// command line (read from the example service) reports without cleaning and
// fails. The demo scanner and disinfector of the build stand along PATH.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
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

  ProcessResult Shell(const std::string& script, std::vector<std::string> args) {
    WriteFile(root_ / "keys.txt", script);
    args.insert(args.begin(), {"--headless", "--keys", root_ / "keys.txt"});
    return RunProcess(BinPath("korvane"), args, root_ / "start",
                      {"PATH=" + (root_ / "programs") + ":/usr/bin:/bin",
                       "HOME=" + (root_ / "home"), "XDG_DATA_HOME=" + (root_ / "data")});
  }

  std::string Data(const std::string& name) const { return root_ / ("data/korvane/" + name); }

  TempDir root_;
};

TEST_F(HomeScan, ANewConfigurationInTheDataFolderScansTheWholeHome) {
  ASSERT_EQ(Shell("", {"--data-home"}).exit_code, 0);
  const ConfigRecord r = HeaderOf(ReadFile(Data("KORVANE.CFG")));
  ConfigRecord expected = DefaultConfigRecord();
  for (const std::size_t k : {4, 9, 14}) expected.ScanSwitches[k - 1] = true;  // A, SUB, REPORT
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

}  // namespace
}  // namespace korvane::test
