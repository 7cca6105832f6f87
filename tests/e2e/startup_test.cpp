// The shell's start-up up to its configuration, run headless in fresh folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Runs the shell in `dir` with PATH set to `path` (and no ClamAV bridge after it);
// standard output with the DOS line ends made plain.
ProcessResult Shell(const TempDir& dir, std::vector<std::string> args = {},
                    const std::string& path = "/nonexistent") {
  // Both statics are made once and shared by every test in this file.
  static const TempDir alone;
  static const std::string program = BinPathWithoutBridge("korvane", alone.path());
  // env sets PATH for the child only, then starts the program with --headless before the test's
  // own arguments; e.g. {"--dos", "2.00"} runs env PATH=/nonexistent <program> --headless --dos
  // 2.00.
  args.insert(args.begin(), {"PATH=" + path, program, "--headless"});
  ProcessResult r = RunProcess("/usr/bin/env", args, dir.path());
  // Removes every carriage return, so expectations are written with plain \n line ends.
  r.out.erase(std::remove(r.out.begin(), r.out.end(), '\r'), r.out.end());
  return r;
}

std::string Field(const std::string& file, std::size_t at) {
  return file.substr(at + 1, static_cast<unsigned char>(file[at]));
}

// Printed first on every refusal to start, with each reason following on its own line.
const char kSorry[] = "Sorry. Can't run program.\n\n";

TEST(Startup, CreatesTheConfigurationOnceAndThenOnlyReadsIt) {
  TempDir dir;
  auto r = Shell(dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Creating Configuration File . . .\n");
  const std::string file = ReadFile(dir / "KORVANE.CFG");
  // A header of 405 bytes followed by 30 records of 67 bytes each: 405 + 30 * 67 = 2415.
  ASSERT_EQ(file.size(), 2415u);
  // It holds the password: for its owner's eyes only.
  struct stat st {};
  ASSERT_EQ(stat((dir / "KORVANE.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(file.substr(0, 8), "KV-03.00");
  // Empty, because no scanner sits in the start folder and PATH is /nonexistent.
  EXPECT_EQ(Field(file, 8), "");
  EXPECT_EQ(Field(file, 49), ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF");
  EXPECT_EQ(Field(file, 90), "NUL");
  EXPECT_EQ(Field(file, 254), "ABC");
  EXPECT_EQ(Field(file, 308), "AB");
  EXPECT_EQ(Field(file, 349), "NETSCAN.EXE");
  EXPECT_EQ(file.substr(375, 6), std::string("\x10\0\x03\0\x17\0", 6));
  // Lock, the 16 scan switches, automatic Clean Up, the 6 clean switches.
  EXPECT_EQ(file.substr(381, 24), std::string(16, '\0') + '\x01' + std::string(6, '\0') + '\x01');
  // Records in table order, the identifier in brackets.
  const auto record = [&](int n) { return file.substr(405 + 67 * (n - 1), 67); };
  EXPECT_EQ(Field(record(1), 0), "1260");
  EXPECT_EQ(Field(record(4), 0), "1704/CASCADE");
  EXPECT_EQ(Field(record(21), 0), "Ping Pong-B");
  EXPECT_EQ(Field(record(21), 25), "[PING]");
  EXPECT_EQ(Field(record(21), 38), "CLEAN-UP");
  EXPECT_EQ(Field(record(21), 51), "NA");
  EXPECT_EQ(Field(record(30), 0), "Whale");

  // The second run finds the file and leaves it byte for byte as the first run wrote it.
  r = Shell(dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Reading Configuration File . . .\n");
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), file);
}

TEST(Startup, ProgramDirIsWhereTheScannerIsFound) {
  TempDir here;
  WriteFile(here / "scan.exe", "");
  Shell(here);
  EXPECT_EQ(Field(ReadFile(here / "KORVANE.CFG"), 8), "C:\\");

  TempDir elsewhere, tools;
  fs::create_directories(tools / "av/bin");
  WriteFile(tools / "av/bin/SCAN.EXE", "");
  Shell(elsewhere, {}, "/usr/bin:" + (tools / "av/bin"));
  // A scanner found through PATH gives a Z: path instead: its real path with backslashes,
  // upper-cased, ending in a backslash. E.g. /tmp/x/av/bin becomes Z:\TMP\X\AV\BIN\.
  std::string dos = "Z:" + fs::canonical(tools / "av/bin").string() + "/";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  std::transform(dos.begin(), dos.end(), dos.begin(), ::toupper);
  EXPECT_EQ(Field(ReadFile(elsewhere / "KORVANE.CFG"), 8), dos);
}

TEST(Startup, AStagedCopyAnotherUserPlantedIsNotApplied) {
  // The chown below needs root, so without it the test is skipped.
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs the super-user";
  TempDir dir;
  ASSERT_EQ(Shell(dir).exit_code, 0);
  const std::string mine = ReadFile(dir / "KORVANE.CFG");
  // The whole staged copy of a save cut short, but of another user, and with a
  // program folder of theirs.
  std::string planted = mine;
  const std::string theirs = "C:\\THEIRS\\";
  planted[8] = static_cast<char>(theirs.size());
  planted.replace(9, theirs.size(), theirs);
  const std::string copy = dir / ".KORVANE.CFG.whole";
  WriteFile(copy, planted);
  chmod(copy.c_str(), 0666);
  // Gives the copy to uid and gid 65534, owners other than the root user running the test.
  ASSERT_EQ(chown(copy.c_str(), 65534, 65534), 0);

  // The start-up lines in the output window say so, under the banner.
  WriteFile(dir / "keys.txt", "wait 6s\ntext window.txt\n");
  const auto r = Shell(dir, {"--keys", "keys.txt", "--machine", "ega64", "--no-ems"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Reading Configuration File . . .\n");
  // Its rows of 80 characters one after another: a long line runs on unbroken.
  std::string window;
  // Joining the rows undoes the window's wrapping, so the long message matches as one string.
  for (const std::string& row : SplitLines(ReadFile(dir / "window.txt"))) window += row;
  EXPECT_NE(window.find("KORVANE.CFG: the copy an interrupted save left (" +
                        fs::canonical(copy).string() +
                        ") was not put back: it belongs to another user; it is left alone."),
            std::string::npos)
      << window;
  // The real file keeps its content, mode 0600 and root owner, and the planted copy is not
  // touched.
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), mine);
  struct stat st {};
  ASSERT_EQ(stat((dir / "KORVANE.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(ReadFile(copy), planted);
}

TEST(Startup, RefusesAForeignOrShortConfigurationAndLeavesIt) {
  // 8 + 397 = 405 bytes, as long as the header, but with a different tag; the second entry has the
  // right tag but too few bytes. Both are refused in the same way.
  for (const std::string& contents :
       {std::string("KV-02.50") + std::string(397, 'x'), std::string("KV-03.00") + "short"}) {
    TempDir dir;
    WriteFile(dir / "KORVANE.CFG", contents);
    const auto r = Shell(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, std::string("Reading Configuration File . . .\n") + kSorry +
                         "Obsolete configuration file, use UPDATE utility\n");
    // The rejected file is not rewritten.
    EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), contents);
  }
}

TEST(Startup, ReportsTheWrongAdapterAndDosInBitOrder) {
  TempDir dir;
  const std::string adapter = "EGA compatible video adapter required\n";
  const std::string dos = "DOS 2.1 or later required\n";
  // Each failing check adds its own line. With both failing, a single kSorry is followed by the
  // adapter line and then the DOS line, the exit code is 1, and no configuration file is created.
  EXPECT_EQ(Shell(dir, {"--machine", "cga"}).out, kSorry + adapter);
  EXPECT_EQ(Shell(dir, {"--dos", "2.00"}).out, kSorry + dos);
  const auto both = Shell(dir, {"--dos", "2.00", "--machine", "cga"});
  EXPECT_EQ(both.exit_code, 1);
  EXPECT_EQ(both.out, kSorry + adapter + dos);
  EXPECT_FALSE(fs::exists(dir / "KORVANE.CFG"));
}

TEST(Startup, AReadOnlyConfigurationEndsInTheRunTimeErrorScreen) {
  TempDir dir;
  // Without the version tag the shell goes on to create the file, and the 0444 mode makes that
  // fail with error code 5.
  WriteFile(dir / "KORVANE.CFG", "read-only contents");
  chmod((dir / "KORVANE.CFG").c_str(), 0444);
  const auto r = Shell(dir, {"--machine", "ega64", "--no-ems"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Creating Configuration File . . .\nA DOS RUNTIME ERROR OCCURED!\n\n"
                       "Error Address = $"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nError Code    = 5\nDescription   = File access denied\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), "read-only contents");
  EXPECT_FALSE(fs::exists(dir / "KORVANE.SWP"));  // removed after the error too
  // Only KORVANE.CFG remains in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(Startup, VideoBufferingNeedsAPlace) {
  TempDir dir;
  // 131071 free bytes is one short of the 131072 that video buffering needs. At exactly 131072
  // start-up succeeds, and the swap file is gone afterwards.
  auto r = Shell(dir, {"--machine", "ega64", "--no-ems", "--free", "131071"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kSorry) + "Insufficient memory for video buffering\n");
  r = Shell(dir, {"--machine", "ega64", "--no-ems", "--free", "131072"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Creating Configuration File . . .\n");
  EXPECT_FALSE(fs::exists(dir / "KORVANE.SWP"));
}

}  // namespace
}  // namespace korvane::test
