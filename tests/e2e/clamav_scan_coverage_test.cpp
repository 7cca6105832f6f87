// Every file under a scanned folder ends as infected (once), clean, or not scanned
// with the reason, whatever its name, its path's length, its size or its rights, and
// the last line's counts add up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/clamav_bridge_fixture.h"
#include "support/deep_tree.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

// Each "  Found" line stands right below its file's "  infected" line.
void ExpectFoundLinesBelowTheirFiles(const std::string& out) {
  const auto lines = SplitLines(out);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("  Found") == std::string::npos) continue;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(lines[i - 1].substr(lines[i - 1].size() - 10), "  infected") << out;
  }
}

TEST_F(ClamAVBridge, EveryFileIsInfectedCleanOrNotScannedWhateverItsNamePathOrSize) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  const DeepTree long_tree(drive_ / "LONG");
  const DeepTree huge_tree(drive_ / "HUGE");
  fs::create_directories(drive_ / "GAMES/A/B/C");
  WriteFile(drive_ / "GAMES/A/B/C/DEEP.COM", TestString());
  const std::string long_path = WriteDeep(drive_ / "LONG", 6, 200, "LONG.COM", TestString());
  ASSERT_GT(long_path.size(), 1100u);
  const std::string huge_path = WriteDeep(drive_ / "HUGE", 20, 250, "HUGE.COM", TestString());
  ASSERT_GT(huge_path.size(), 4096u);
  WriteFile(drive_ / "line\nend.com", TestString());
  WriteFile(drive_ / "br[1].com", TestString());
  WriteFile(drive_ / "GAME.COM: Korvane.Test.Eicar FOUND", "clean, with a forged answer as name");
  WriteFile(drive_ / "README.TXT", "clean");
  // Never followed: a link to an infected file outside the tree.
  WriteFile(dir_ / "OUT.COM", TestString());
  fs::create_symlink(dir_ / "OUT.COM", drive_ / "LINK.COM");
  // Over the engine's default size limit, starting with the test string.
  WriteFile(drive_ / "BIG.COM", TestString());
  fs::resize_file(drive_ / "BIG.COM", 101u << 20);

  const std::vector<std::string> args = {"A:", "/SUB", "/A", "/EXT", "C:\\SIGS.NDB"};
  ProcessResult r = Bridge("SCAN.EXE", args);
  SCOPED_TRACE(r.out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(Count(r.out, "  Found"), 5u);
  EXPECT_EQ(Count(r.out, "  infected\n  Found"), 5u);
  ExpectFoundLinesBelowTheirFiles(r.out);
  EXPECT_NE(r.out.find("A:\\BIG.COM  not scanned: too large"), std::string::npos);
  EXPECT_EQ(Count(r.out, "not scanned"), 2u);  // the line for it, and the counts
  EXPECT_NE(r.out.find("\n8 listed: 2 clean, 5 infected, 1 not scanned.\n"), std::string::npos);

  // The limit raised where the user asks for it.
  r = Bridge("SCAN.EXE", args, {"KORVANE_SCAN_MAX=200M"});
  EXPECT_EQ(Count(r.out, "  Found"), 6u) << r.out;
  EXPECT_NE(r.out.find("\n8 listed: 2 clean, 6 infected, 0 not scanned.\n"), std::string::npos)
      << r.out;
  EXPECT_NE(Bridge("SCAN.EXE", args, {"KORVANE_SCAN_MAX=lots"}).out.find("is no size"),
            std::string::npos);
}

TEST_F(ClamAVBridge, WhatAnOrdinaryUserCannotReadIsNamedAsNotScanned) {
  const auto as_user = AsOrdinaryUser();
  if (!as_user) GTEST_SKIP() << "no ordinary user can run the bridge here (setpriv, folder rights)";
  WriteFile(dir_ / "KORVANE.CFG", "");
  fs::create_directories(drive_ / "LOCKED");
  WriteFile(drive_ / "LOCKED/INSIDE.COM", TestString());
  chmod((drive_ / "LOCKED").c_str(), 0);
  WriteFile(drive_ / "SECRET.COM", TestString());
  chmod((drive_ / "SECRET.COM").c_str(), 0);
  WriteFile(drive_ / "OPEN.COM", TestString());
  fs::permissions(drive_ / "OPEN.COM", fs::perms::all);

  const ProcessResult r = BridgeVia(*as_user, "SCAN.EXE", {"A:", "/SUB", "/EXT", "C:\\SIGS.NDB"});
  SCOPED_TRACE(r.out + r.err);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("A:\\LOCKED  not scanned: the folder cannot be read"), std::string::npos);
  EXPECT_NE(r.out.find("A:\\SECRET.COM  not scanned: it cannot be read"), std::string::npos);
  EXPECT_NE(r.out.find("A:\\OPEN.COM  infected\n  Found"), std::string::npos);
  EXPECT_NE(r.out.find("\n3 listed: 0 clean, 1 infected, 2 not scanned.\n"), std::string::npos);
}

TEST_F(ClamAVBridge, AFileWithoutAResultLineOrWithAnEngineErrorIsNamedAsNotScanned) {
  // The engine answers the files of its list as the case for each line says.
  const std::string engine = WithEngine(R"(
for a; do case $a in --file-list=*) list=${a#--file-list=};; esac; done
n=0
while IFS= read -r f; do
  n=$((n+1))
  case $n in
    1) echo "$f: OK";;
    3) echo "$f: Can't open file or directory ERROR";;
    4) echo "$f: Heuristics.Limits.Exceeded.MaxFiles FOUND";;
    5) echo "$f: Korvane.Test.Eicar FOUND"; echo "$f: Korvane.Test.Eicar FOUND";;
    6) echo "WARNING: $f: Can't access file"; echo "$f: OK";;
    7) echo "$f: Heuristics.Limits.Exceeded FOUND";;
    8) kill -SEGV $$;;
  esac
done < "$list"
)");
  // The engine dies at the eighth file: it and the ninth were not scanned.
  for (int i = 1; i <= 9; ++i) WriteFile(drive_ / ("A" + std::to_string(i) + ".COM"), "x");
  const ProcessResult r = Bridge("SCAN.EXE", {"A:"}, {engine});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Loading the signatures . . .\n"
                       "A:\\A2.COM  not scanned: the engine gave no answer for it\n"
                       "A:\\A3.COM  not scanned: engine error: Can't open file or directory\n"
                       "A:\\A4.COM  not scanned: over the engine's limit MaxFiles\n"
                       "A:\\A5.COM  infected\n"
                       "  Found Korvane.Test.Eicar [EICAR]\n"
                       "A:\\A6.COM  not scanned: engine error: Can't access file\n"
                       "A:\\A7.COM  not scanned: too large (over one of the engine's limits)\n"
                       "A:\\A8.COM  not scanned: the engine gave no answer for it\n"
                       "A:\\A9.COM  not scanned: the engine gave no answer for it\n"
                       "\n9 listed: 1 clean, 1 infected, 7 not scanned.\n"),
            std::string::npos)
      << r.out;
}

TEST_F(ClamAVBridge, AFolderTooDeepForTheDescriptorsLeftIsNamedAsNotScanned) {
  const std::string engine = WithEngine(R"(
for a; do case $a in --file-list=*) list=${a#--file-list=};; esac; done
while IFS= read -r f; do echo "$f: OK"; done < "$list"
)");
  const DeepTree tree(drive_ / "DEEP");
  WriteDeep(drive_ / "DEEP", 60, 8, "LOST.COM", "x");
  WriteFile(drive_ / "TOP.COM", "x");
  // Few descriptors: the walk runs out of them on its way down.
  const ProcessResult r =
      BridgeVia({"/usr/bin/prlimit", "--nofile=40", "--"}, "SCAN.EXE", {"A:", "/SUB"}, {engine});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "  not scanned: too many folders deep to open\n"), 1u) << r.out;
  EXPECT_NE(r.out.find("\n2 listed: 1 clean, 0 infected, 1 not scanned.\n"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace korvane::test
