// The ClamAV bridge's quarantine under attack and on a full disk, its own errors, and
// a break typed while it runs under the shell.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/clamav_bridge_fixture.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

TEST_F(ClamAVBridge, CleanUpAndRestoreNeverFollowALinkSwappedIntoAFolderOfThePath) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  TempDir outside;
  WriteFile(outside / "GAME.COM", TestString());
  WriteFile(drive_ / "GAMES/GAME.COM", TestString());
  ASSERT_EQ(Bridge("SCAN.EXE", {"A:", "/SUB", "/EXT", "C:\\SIGS.NDB"}).exit_code, 1);

  // After the scan, the folder becomes a link to a folder outside the drive that
  // holds a file of the same name: Clean Up of the queued name moves nothing there.
  fs::rename(drive_ / "GAMES", drive_ / "KEPT");
  fs::create_symlink(outside.path(), drive_ / "GAMES");
  ProcessResult clean = Bridge("CLEAN.EXE", {"A:\\GAMES\\GAME.COM", "[EICAR]"});
  EXPECT_EQ(ReadFile(outside / "GAME.COM"), TestString()) << clean.out;
  EXPECT_TRUE(Records().empty()) << clean.out;
  EXPECT_NE(clean.exit_code, 0) << clean.out;

  // Taken from its own folder; then a link is put where that folder was: the restore
  // refuses to go through it, and the file stays in quarantine.
  fs::remove(drive_ / "GAMES");
  fs::rename(drive_ / "KEPT", drive_ / "GAMES");
  fs::remove(outside / "GAME.COM");
  clean = Bridge("CLEAN.EXE", {"A:\\GAMES\\GAME.COM", "[EICAR]"});
  ASSERT_EQ(QuarantinedPaths(), std::vector<std::string>{drive_ / "GAMES/GAME.COM"}) << clean.out;
  fs::rename(drive_ / "GAMES", drive_ / "KEPT");
  fs::create_symlink(outside.path(), drive_ / "GAMES");
  const ProcessResult restore = Bridge("korvane-clamav", {"--restore", "1"});
  EXPECT_EQ(restore.exit_code, 1) << restore.out;
  EXPECT_NE(restore.err.find("is gone or is a link; nothing was restored"), std::string::npos)
      << restore.err;
  EXPECT_FALSE(fs::exists(outside / "GAME.COM"));
  EXPECT_EQ(ReadFile(dir_ / "QUARANT/QUA00001"), TestString());
}

// Starts the bridge with writes beyond `bytes` of any file refused (as on a full disk).
std::vector<std::string> FileSizeLimit(std::size_t bytes) {
  return {
      "/bin/sh", "-c",
      "trap '' XFSZ; exec /usr/bin/prlimit --fsize=" + std::to_string(bytes) + " -- \"$0\" \"$@\""};
}

TEST_F(ClamAVBridge, ARecordThatCannotBeWrittenLeavesTheFileWhereItWasAndTheRecordsWhole) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "ONE.COM", TestString());
  WriteFile(drive_ / "TWO.COM", TestString());
  WriteFile(drive_ / "THREE.COM", TestString());
  const std::vector<std::string> sigs = {"/EXT", "C:\\SIGS.NDB"};
  auto args = [&](const std::string& target) {
    std::vector<std::string> a = {target, "[EICAR]"};
    a.insert(a.end(), sigs.begin(), sigs.end());
    return a;
  };
  ASSERT_EQ(Bridge("CLEAN.EXE", args("A:\\ONE.COM")).exit_code, 0);
  const std::string one = ReadFile(dir_ / "QUARANT/RECORDS");

  // Room for a part of the next record only.
  ProcessResult r = BridgeVia(FileSizeLimit(one.size() + 20), "CLEAN.EXE", args("A:\\TWO.COM"));
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("A:\\TWO.COM holds [EICAR] but stays: its record cannot be written"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(drive_ / "TWO.COM"), TestString());
  EXPECT_EQ(ReadFile(dir_ / "QUARANT/RECORDS"), one);

  // A record torn by an earlier end keeps its number; the next one starts a line of
  // its own, so both files that have whole records come back.
  WriteFile(dir_ / "QUARANT/RECORDS", one + one.substr(0, 30));
  r = Bridge("CLEAN.EXE", args("A:\\TWO.COM"));
  EXPECT_NE(r.out.find("moved to quarantine as number 3"), std::string::npos) << r.out;
  EXPECT_EQ(Bridge("korvane-clamav", {"--restore", "3"}).exit_code, 0);
  EXPECT_EQ(Bridge("korvane-clamav", {"--restore", "1"}).exit_code, 0);
  EXPECT_EQ(ReadFile(drive_ / "ONE.COM"), TestString());
  EXPECT_EQ(ReadFile(drive_ / "TWO.COM"), TestString());
  EXPECT_NE(Bridge("korvane-clamav", {"--restore", "2"}).err.find("record 2 is damaged"),
            std::string::npos);
}

TEST_F(ClamAVBridge, TheLastScansDataFilesAreReplacedWholeOrNotAtAll) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "GAME.COM", TestString());
  ASSERT_EQ(Bridge("SCAN.EXE", {"A:", "/EXT", "C:\\SIGS.NDB"}).exit_code, 1);
  const std::string kept = ReadFile(dir_ / "QUARANT/DATAFILES");
  ASSERT_NE(kept.find("SIGS.NDB"), std::string::npos);

  // The next scan's data file has a name longer than any file may now grow: the
  // list of the last scan stays whole, and nothing is left beside it.
  const std::string folder(200, 'D');
  fs::create_directory(dir_ / folder);
  fs::copy_file(dir_ / "SIGS.NDB", dir_ / (folder + "/SIGS.NDB"));
  const ProcessResult r = BridgeVia(FileSizeLimit(kept.size() + 50), "SCAN.EXE",
                                    {"A:", "/EXT", "C:\\" + folder + "\\SIGS.NDB"});
  EXPECT_EQ(ReadFile(dir_ / "QUARANT/DATAFILES"), kept) << r.out << r.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "QUARANT"), fs::directory_iterator()), 1);
}

TEST_F(ClamAVBridge, AFileThatCannotBeMovedStaysWithoutARecord) {
  const auto as_user = AsOrdinaryUser();
  if (!as_user || as_user->empty()) GTEST_SKIP() << "needs root to give the file away";
  // The ordinary user may read the file but not take it out of its folder. The
  // configuration is that user's own, so the quarantine is beside it.
  WriteFile(dir_ / "KORVANE.CFG", "");
  ASSERT_EQ(chown((dir_ / "KORVANE.CFG").c_str(), 65534, 65534), 0);
  fs::create_directories(drive_ / "FIXED");
  WriteFile(drive_ / "FIXED/STUCK.COM", TestString());
  fs::permissions(drive_ / "FIXED/STUCK.COM", fs::perms::owner_read | fs::perms::others_read);
  const ProcessResult r =
      BridgeVia(*as_user, "CLEAN.EXE", {"A:\\FIXED\\STUCK.COM", "[EICAR]", "/EXT", "C:\\SIGS.NDB"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("A:\\FIXED\\STUCK.COM holds [EICAR] but stays: it cannot be moved"),
            std::string::npos)
      << r.out << r.err;
  EXPECT_EQ(ReadFile(drive_ / "FIXED/STUCK.COM"), TestString());
  EXPECT_TRUE(Records().empty());
}

TEST_F(ClamAVBridge, ItsOwnResultsGoToStandardOutputAndItsErrorsToStandardError) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "ONE.COM", TestString());
  WriteFile(drive_ / "TWO.COM", TestString());
  ASSERT_EQ(Bridge("CLEAN.EXE", {"A:", "[EICAR]", "/EXT", "C:\\SIGS.NDB"}).exit_code, 0);
  ASSERT_EQ(Bridge("korvane-clamav", {"--restore", "2"}).exit_code, 0);

  // The restored record is marked; the line format of the records is unchanged.
  const ProcessResult list = Bridge("korvane-clamav", {"--list"});
  EXPECT_EQ(list.exit_code, 0);
  // Under the line that names the quarantine.
  const auto lines = SplitLines(list.out);
  ASSERT_EQ(lines.size(), 3u) << list.out;
  EXPECT_EQ(lines[0], "The quarantine in " + (dir_ / "QUARANT") + ":");
  EXPECT_EQ(lines[1].find("(restored)"), std::string::npos) << list.out;
  EXPECT_NE(lines[2].find("TWO.COM  (restored)"), std::string::npos) << list.out;
  for (const auto& record : Records()) EXPECT_EQ(Count(record, "\t"), 7u) << record;

  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;  // a part of standard output; empty: none at all
    std::string err;  // likewise for standard error
  } cases[] = {
      {{"--help"}, 0, "usage: korvane-clamav", ""},
      {{"--restore", "-1"}, 2, "", "-1 is not a record number (see --list)."},
      {{"--restore", "18446744073709551617"}, 2, "", "is not a record number"},
      {{"--restore", "9"}, 1, "", "there is no record 9"},
      {{"--bogus"}, 2, "", "usage: korvane-clamav"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Bridge("korvane-clamav", c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(r.exit_code, c.status);
    EXPECT_TRUE(c.out.empty() ? r.out.empty() : r.out.find(c.out) != std::string::npos) << r.out;
    EXPECT_TRUE(c.err.empty() ? r.err.empty() : r.err.find(c.err) != std::string::npos) << r.err;
  }
}

TEST_F(ClamAVBridge, ABreakWhileItRunsUnderTheShellShowsOneCaretC) {
  // An engine that takes its time, so that the break comes while it works.
  std::vector<std::string> env = Env();
  env.back() = WithEngine("exec /bin/sleep 8\n");
  WriteFile(drive_ / "GAME.COM", "clean");
  const std::vector<std::string> shell = {"--headless", "--keys", "keys.txt", "--drive",
                                          "A=" + drive_.path()};
  WriteFile(dir_ / "keys.txt", "");
  ASSERT_EQ(RunProcess(BinPath("korvane"), shell, dir_.path(), env).exit_code, 0);
  WriteFile(dir_ / "keys.txt", "wait 6s\nkey F1\nprogram-key Ctrl-C\ntext window.txt\n");
  const ProcessResult r = RunProcess(BinPath("korvane"), shell, dir_.path(), env);
  const std::string window = ReadFile(dir_ / "window.txt");
  EXPECT_NE(window.find("Loading the signatures"), std::string::npos) << window << r.err;
  EXPECT_EQ(Count(window, "^C"), 1u) << window;
  // Broken off: the last line counts the file the engine never answered.
  EXPECT_NE(window.find("1 listed: 0 clean, 0 infected, 0 not scanned, 1 left when the scan "
                        "stopped."),
            std::string::npos)
      << window;
}

}  // namespace
}  // namespace korvane::test
