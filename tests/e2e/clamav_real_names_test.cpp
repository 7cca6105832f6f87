// Files the ClamAV bridge names by an alias (a blank, a letter outside ASCII, a path
// too long for one word): their real names follow on lines of their own, readable on
// standard output, in a terminal and in the report, while the shell still cleans each
// file by its alias.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "e2e/clamav_bridge_fixture.h"
#include "support/process.h"
#include "support/test_string.h"
#include "support/tmux_terminal.h"

namespace korvane::test {
namespace {

const std::string kFound = "  Found Korvane.Test.Eicar.UNOFFICIAL [EICAR]";
const std::regex kAliasLine(R"(A:\\\?KV[0-9A-F]{8}  infected)");

class ClamAVRealNames : public ClamAVBridge {
 protected:
  // A headless run of the shell's timer form on A:, with Clean Up after the scan.
  ProcessResult AutoRun() {
    const std::vector<std::string> args = {"--headless", "--keys", "keys.txt", "--drive",
                                           "A=" + drive_.path()};
    EXPECT_NO_FATAL_FAILURE(ConfigureShell(args));
    std::vector<std::string> run = args;
    run.push_back("/AUTO=A,QUIT");
    return RunProcess(BinPath("korvane"), run, dir_.path(), Env());
  }
};

// The line that follows the line `line` of `lines`; empty when there is none.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& line) {
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() || at + 1 == lines.end() ? std::string() : *(at + 1);
}

// The real name that starts with `start`, from its line and the further lines (of the
// report, each with its CR) joined.
std::string LongRealName(const std::vector<std::string>& lines, const std::string& start) {
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.starts_with("  Real name: " + start);
  });
  if (line == lines.end()) return {};
  const auto text = [](const std::string& l, std::size_t lead) {
    return l.substr(lead, l.size() - lead - (l.ends_with('\r') ? 1 : 0));
  };
  std::string joined = text(*line, 13);
  for (auto next = line + 1; next != lines.end() && next->starts_with("  ..."); ++next) {
    joined += text(*next, 5);
  }
  return joined;
}

TEST_F(ClamAVRealNames, AliasedFilesShowTheirRealNamesBelowTheFindingAndAreStillCleaned) {
  // Its "é" stands where the first line of its real name ends: it goes on the next line whole.
  const std::string long_path =
      "Quarterly reports of the whole company for the year 2025-26/"
      "Prévisions de la seconde moitié de l'année/summary.exe";
  const std::vector<std::string> names = {"GAMES/my game.exe", "Résumé.exe",  long_path,
                                          "東京😀.com",         "caf\xE9.com", "plain.com"};
  fs::create_directories(fs::path(drive_ / long_path).parent_path());
  for (const auto& name : names) WriteFile(drive_ / name, TestString());
  const ProcessResult r = AutoRun();
  EXPECT_EQ(r.exit_code, 4) << r.err;

  // Standard output: below each finding's "  Found" line, the real name as the window
  // shows it (é is in code page 437; the others, and a byte that is no UTF-8, stand as "?");
  // a plain name has none.
  const std::vector<std::string> out = SplitLines(r.out);
  SCOPED_TRACE(r.out);
  for (const std::string real :
       {"A:\\GAMES\\my game.exe", "A:\\Résumé.exe", "A:\\???.com", "A:\\caf?.com"}) {
    const auto at = std::find(out.begin(), out.end(), "  Real name: " + real);
    ASSERT_NE(at, out.end()) << real;
    ASSERT_GE(at - out.begin(), 2);
    EXPECT_EQ(*(at - 1), kFound) << real;
    EXPECT_TRUE(std::regex_match(*(at - 2), kAliasLine)) << *(at - 2);
  }
  EXPECT_EQ(LineAfter(out, "A:\\plain.com  infected"), kFound);

  // The report keeps the real names as they are, in UTF-8, and a long one whole on
  // further lines.
  const std::string report = ReadFile(dir_ / "SCAN.REP");
  SCOPED_TRACE(report);
  EXPECT_NE(report.find("  Real name: A:\\Résumé.exe\r\n"), std::string::npos);
  EXPECT_NE(report.find("  Real name: A:\\東京😀.com\r\n"), std::string::npos);
  EXPECT_NE(report.find("  Real name: A:\\caf\xE9.com\r\n"), std::string::npos);
  std::string dos_long = "A:\\" + long_path;
  std::replace(dos_long.begin(), dos_long.end(), '/', '\\');
  EXPECT_EQ(LongRealName(SplitLines(report), "A:\\Quarterly"), dos_long);
  EXPECT_EQ(LongRealName(out, "A:\\Quarterly"), dos_long);

  // Clean Up took every file by the alias the shell read, and says which it moved.
  EXPECT_EQ(QuarantinedPaths().size(), names.size());
  for (const auto& name : names) EXPECT_FALSE(fs::exists(drive_ / name)) << name;
  const std::string clean_report = ReadFile(dir_ / "CLEAN.REP");
  EXPECT_TRUE(std::regex_search(clean_report,
                                std::regex(R"(\?KV[0-9A-F]{8} moved to quarantine as number \d\r\n)"
                                           R"(  Real name: A:\\Résumé\.exe\r\n)")))
      << clean_report;
}

// Real names that hold what the shell looks for in its window: a report's "  Found"
// and identifier, a break's "^C", the progress line "(H = Help)" with "Scanning",
// whose line above would name the next finding's file.
TEST_F(ClamAVRealNames, ARealNameCannotPassForALineTheShellReads) {
  const std::vector<std::string> names = {"  Found [EVIL] here.com", "(H = Help) Scanning.com",
                                          "ZZ.COM", "^C break.com"};
  for (const auto& name : names) WriteFile(drive_ / name, TestString());
  const ProcessResult r = AutoRun();
  EXPECT_EQ(r.exit_code, 4) << r.err;
  const std::string report = ReadFile(dir_ / "SCAN.REP");
  EXPECT_EQ(Count(report, "Real name:"), 3u) << report;
  EXPECT_EQ(Count(report, "  Found"), names.size()) << report;
  EXPECT_EQ(Count(r.out, "^C"), 0u) << r.out;
  // Each file was cleaned by its own name, the one after the progress line too.
  const std::string clean_report = ReadFile(dir_ / "CLEAN.REP");
  EXPECT_EQ(Count(clean_report, "Looking for [EICAR] in A:\\?KV"), 3u) << clean_report;
  EXPECT_EQ(Count(clean_report, "Looking for [EICAR] in A:\\ZZ.COM"), 1u) << clean_report;
  EXPECT_EQ(QuarantinedPaths().size(), names.size());
}

// In a terminal the shell draws its window's code page 437 cells as Unicode: the real
// names read right, and the "  Found" line keeps its identifier.
TEST_F(ClamAVRealNames, ATerminalShowsTheRealNames) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  WriteFile(drive_ / "GAMES/my game.exe", TestString());
  WriteFile(drive_ / "Résumé.exe", TestString());
  const std::vector<std::string> args = {"--headless", "--keys", "keys.txt", "--drive",
                                         "A=" + drive_.path()};
  ASSERT_NO_FATAL_FAILURE(ConfigureShell(args, false));
  std::string command = "env ";
  for (const std::string& entry : Env()) command += "'" + entry + "' ";
  command += "'" + BinPath("korvane") + "' --terminal --drive 'A=" + drive_.path() + "' /AUTO=A";
  Terminal terminal(dir_.path(), 120, 40, command);
  const std::string screen = terminal.WaitFor("Execute Clean Up");
  for (const std::string& text : {std::string("  Real name: A:\\GAMES\\my game.exe"),
                                  std::string("  Real name: A:\\Résumé.exe"), kFound}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << " in\n" << screen;
  }
  terminal.Keys({"n"});
  terminal.WaitFor("Main Menu");
  terminal.Keys({"q"});
  terminal.WaitFor("Are you sure?");
  terminal.Keys({"y"});
  terminal.WaitFor(kEnded);
}

}  // namespace
}  // namespace korvane::test
