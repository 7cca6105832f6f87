/*
 * Runs the korvane binary headless in temporary folders and checks what it refuses before it
 * starts: key scripts with bad lines, script files that are missing or endless, unparsable time
 * limits, output paths with no folder, drive mappings that are no folder or hold ';', and a start
 * with neither display nor terminal. Each refusal is expected as exit status 2, with the reason on
 * standard error and nothing on standard output. One test instead lets a time limit end a run
 * whose outside program writes forever, and checks that the exit steps still ran.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <filesystem>

#include "support/process.h"

namespace korvane::test {
namespace {

TEST(HeadlessScript, AScriptErrorIsReportedWithItsLineAndTheProgramDoesNotStart) {
  TempDir dir;
  WriteFile(dir / "keys.txt", "key F1\n# fine so far\nkey F13\nwait soon\n");
  const auto r = RunProcess(BinPath("korvane"), {"--headless", "--keys", "keys.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("keys.txt:3: not a key: F13"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("keys.txt:4: not a duration"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  const auto missing =
      RunProcess(BinPath("korvane"), {"--headless", "--keys", "nope.txt"}, dir.path());
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("nope.txt"), std::string::npos);

  // A NUL names its line and hides none of the errors after it.
  WriteFile(dir / "keys.txt", std::string("key F1\ntype a\0b\nkey F13\n", 24));
  const auto nul = RunProcess(BinPath("korvane"), {"--headless", "--keys", "keys.txt"}, dir.path());
  EXPECT_EQ(nul.exit_code, 2);
  EXPECT_NE(nul.err.find("keys.txt:2: a NUL byte in the line"), std::string::npos) << nul.err;
  EXPECT_NE(nul.err.find("keys.txt:3: not a key: F13"), std::string::npos) << nul.err;

  // A device that never ends is refused at the size limit.
  const auto endless =
      RunProcess(BinPath("korvane"), {"--headless", "--keys", "/dev/zero"}, dir.path());
  EXPECT_EQ(endless.exit_code, 2);
  // /dev/zero never reaches end of file, so only a size cap ends the read; the message names that
  // 16 MB cap.
  EXPECT_NE(endless.err.find("/dev/zero is larger than 16 MB"), std::string::npos) << endless.err;
}

TEST(HeadlessScript, TheTimeLimitEndsAProgramThatNeverStopsWriting) {
  TempDir dir;
  // The fake scanner writes its own pid to scanner.pid so the test can check afterwards that it
  // was ended.
  WriteFile(dir / "SCAN.EXE",
            "#!/bin/sh\necho $$ > scanner.pid\nwhile :; do echo scanning; sleep 0.02; done\n");
  chmod((dir / "SCAN.EXE").c_str(), 0755);
  WriteFile(dir / "keys.txt", "wait 6s\nkey F1\n");
  const auto started = std::chrono::steady_clock::now();
  const auto r = RunProcess(BinPath("korvane"),
                            {"--headless", "--keys", "keys.txt", "--machine", "ega64", "--no-ems",
                             "--time-limit", "1500ms"},
                            dir.path(), {"PATH=/usr/bin:/bin"});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  // 124 is the status expected when the time limit ends the run, apart from 2 for refusals before
  // the start.
  EXPECT_EQ(r.exit_code, 124);
  EXPECT_NE(r.err.find("time limit of 1500 ms passed"), std::string::npos) << r.err;
  // The exit steps ran: the swap file is gone, and so is the scanner.
  EXPECT_FALSE(std::filesystem::exists(dir / "KORVANE.SWP"));
  const pid_t scanner = std::stoi(ReadFile(dir / "scanner.pid"));
  // Signal 0 sends nothing; a nonzero result means no process with that pid remains.
  EXPECT_NE(kill(scanner, 0), 0);

  const auto bad =
      RunProcess(BinPath("korvane"), {"--headless", "--time-limit", "soon"}, dir.path());
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("--time-limit: not a duration"), std::string::npos) << bad.err;
}

// Errors that can be found before the start end the run there, with status 2 and
// the reason on standard error; nothing is created.
TEST(HeadlessScript, OutputsAndDrivesThatCannotWorkStopTheRunBeforeItStarts) {
  TempDir dir;
  std::filesystem::create_directory(dir / "shots");
  std::filesystem::create_directory(dir / "semi;colon");
  WriteFile(dir / "file", "");
  struct Case {
    std::string script;
    std::vector<std::string> options;
    std::string error;
  };
  // Each case gives a script, extra options and a piece of the expected error; the loop also
  // checks that no KORVANE.CFG is created.
  const Case cases[] = {
      {"shot missing/a.png\n", {}, "keys.txt:1: no folder to write missing/a.png into"},
      {"key a\ntext file/b.txt\n", {}, "keys.txt:2: no folder to write file/b.txt into"},
      {"", {"--drive", "A=nowhere"}, "--drive A=nowhere: no such folder"},
      {"", {"--drive", "A=file"}, "--drive A=file: not a folder"},
      {"", {"--drive", "A=semi;colon"}, "holds ';'"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "keys.txt", c.script);
    std::vector<std::string> args = {"--headless", "--keys", "keys.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunProcess(BinPath("korvane"), args, dir.path());
    EXPECT_EQ(r.exit_code, 2) << c.error;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "KORVANE.CFG"));
  }
  // Started in a folder whose path holds ';' (drive C:), and with C: mapped elsewhere.
  auto r = RunProcess(BinPath("korvane"), {"--headless"}, dir / "semi;colon");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("the current folder (drive C:)"), std::string::npos) << r.err;
  r = RunProcess(BinPath("korvane"), {"--headless", "--drive", "C=" + (dir / "shots")},
                 dir / "semi;colon");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // A folder that is there takes the shot.
  WriteFile(dir / "keys.txt", "shot shots/a.png\n");
  r = RunProcess(BinPath("korvane"), {"--headless", "--keys", "keys.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "shots/a.png"));
}

TEST(HostChoice, WithoutADisplayOrATerminalTheShellExplainsHowToRunHeadless) {
  TempDir dir;
  // With both display variables set empty the shell finds no display, and the message must include
  // the headless command line to use instead.
  const auto r = RunProcess(BinPath("korvane"), {}, dir.path(), {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("korvane --headless --keys FILE"), std::string::npos) << r.err;

  const auto t = RunProcess(BinPath("korvane"), {"--terminal"}, dir.path());
  EXPECT_EQ(t.exit_code, 2);  // standard input is not a terminal here
  EXPECT_NE(t.err.find("needs a terminal"), std::string::npos) << t.err;
}

}  // namespace
}  // namespace korvane::test
