// Hostile and large output from an outside program: drawn and examined without a
// crash, the shell answering keys afterwards; and typed paths that look like
// shell syntax reaching the program as plain text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/headless_shell.h"
#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class HostileOutput : public HeadlessShellTest {
 protected:
  HostileOutput() : HeadlessShellTest({"SCAN.EXE", "CLEAN.EXE"}) {}
};

const std::string kStart = "wait 6s\n";

std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

std::string EveryByte() {
  std::string text;
  for (int i = 0; i < 256; ++i) text += static_cast<char>(i);
  return text;
}

struct HostileCase {
  const char* name;
  std::string output;
};

// Each output is followed by a line the window must show at its foot; a second
// scan afterwards shows the shell still takes keys and runs programs.
TEST_F(HostileOutput, IsDrawnAndTheShellGoesOn) {
  const std::vector<HostileCase> cases = {
      {"megabytes without a line end", Repeat("C:\\NO\\END\\FILE.EXE ", 2 * 1024 * 1024)},
      {"NUL bytes",
       Repeat(std::string("A\0\0B\0", 5) + "\r\n" + std::string(100, '\0'), 1024 * 1024)},
      {"escape sequences",
       Repeat("\x1b[2J\x1b[H\x1b]0;title\x1b\\\x1b]2;other\x07\x1b[31;1mred\x1b[0m\x1b[99;99H"
              "\x1b(0\x1b[?25l\x9b"
              "2J\x1b\r\n",
              256 * 1024)},
      {"every byte value", Repeat(EveryByte(), 512 * 1024)},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "calls.log");
    env_.clear();
    Give("OUTPUT_SCAN_1", c.output + "\r\nthe end of the output\r\n");
    Give("OUTPUT_SCAN_2", "the second scan\r\n");
    // `move` is no line for a running program, so each `text` waits for the end.
    const auto r = Run(kStart + "key F1\nmove 1 1\ntext first.txt\nkey F1\nmove 1 1\n" +
                       "text second.txt\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SCAN.EXE|A:", "SCAN.EXE|A:"}));
    const auto first = Window("first.txt");
    ASSERT_EQ(first.size(), 22u);
    EXPECT_NE(std::find(first.begin(), first.end(), "the end of the output"), first.end())
        << ReadFile(dir_ / "first.txt");
    const auto second = Window("second.txt");
    ASSERT_EQ(second.size(), 22u);
    EXPECT_NE(std::find(second.begin(), second.end(), "the second scan"), second.end());
  }
}

// Ten thousand reports: the queue keeps the first 150 and the Clean Up question
// still comes; Yes runs the disinfector once for each of them.
TEST_F(HostileOutput, TenThousandReportsFillTheQueueAndCleanUpIsStillOffered) {
  std::string output;
  for (int i = 0; i < 10000; ++i) {
    output +=
        "C:\\F" + std::to_string(i) + ".EXE  infected\r\n  Found the Jerusalem virus [JERU]\r\n";
  }
  Give("OUTPUT_SCAN", output);
  Give("OUTPUT_CLEAN", "cleaned\r\n");
  const auto r = Run(kStart + "key F1\nkey y\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Drawn("VIRUS DETECTED!"));
  EXPECT_TRUE(Drawn("Execute Clean Up"));
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 151u);
  EXPECT_EQ(calls[1], "CLEAN.EXE|C:\\F0.EXE|[JERU]|/NOMEM");
  EXPECT_EQ(calls[150], "CLEAN.EXE|C:\\F149.EXE|[JERU]|/NOMEM");
}

// A flood of output, longer than the shell reads by itself: every line comes
// through in order, so a report deep in it is queued and the last line shows.
TEST_F(HostileOutput, AFloodIsReadWholeAndAReportDeepInItIsFound) {
  std::string output;
  for (int i = 0; output.size() < 6 * 1024 * 1024; ++i) {
    output += "C:\\GAMES\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
    if (i == 150000) output += "C:\\DEEP.EXE  infected\r\n  Found the Jerusalem virus [JERU]\r\n";
  }
  Give("OUTPUT_SCAN", output + "the end of the flood\r\n");
  Give("OUTPUT_CLEAN", "cleaned\r\n");
  const auto r = Run(kStart + "key F1\nmove 1 1\ntext flood.txt\nkey y\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  const auto window = Window("flood.txt");
  EXPECT_NE(std::find(window.begin(), window.end(), "the end of the flood"), window.end());
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"SCAN.EXE|A:", "CLEAN.EXE|C:\\DEEP.EXE|[JERU]|/NOMEM"}));
}

// Shell syntax in a typed path or in a path a scanner reports reaches the
// program as plain text inside one argument and runs nothing: programs are
// started without a command interpreter.
TEST_F(HostileOutput, ShellSyntaxInPathsIsPlainText) {
  const std::string reported = "C:\\;touch${IFS}PWNED;$(touch${IFS}PWNED)&.EXE";
  Give("OUTPUT_SCAN_2", reported + "  infected\r\n  Found the Jerusalem virus [JERU]\r\n");
  Run(kStart + "key v\nclick 310 184\ntype $(touch PWNED)&touch PWNED\nkey F10\n" +
      "key F1\nkey y\nkey Esc\n");
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"SCAN.EXE|A:\\$(TOUCHPWNED)&TOUCHPWNED",
                                      "SCAN.EXE|A:", "CLEAN.EXE|" + reported + "|[JERU]|/NOMEM"}));
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    EXPECT_EQ(name.find("PWNED"), std::string::npos) << name;
  }
}

TEST_F(HostileOutput, ScannerLinesNeverAddArgumentsOrControlCharacters) {
  Give("OUTPUT_SCAN",
       "C:\\A.EXE  infected\r\n  Found [Q /DEL *]\r\n"
       "C:\\B\x1b[2J.EXE  infected\r\n  Found [TWO]\r\n"
       "C:\\C.EXE  infected\r\n  Found [THREE]\r\n");
  Run(kStart + "key F1\nkey y\ntext window.txt\n");
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"SCAN.EXE|A:", "CLEAN.EXE|C:\\A.EXE|[Q /DEL *]|/NOMEM",
                                      "CLEAN.EXE|C:\\C.EXE|[THREE]|/NOMEM"}));
  const auto window = Window("window.txt");
  EXPECT_NE(std::find(window.begin(), window.end(), "C:\\B?[2J.EXE [TWO] not cleaned"),
            window.end());
}

}  // namespace
}  // namespace korvane::test
