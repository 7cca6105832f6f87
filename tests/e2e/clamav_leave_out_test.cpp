// The ClamAV bridge's list of what to leave out, EXCLUDE.LST beside KORVANE.CFG: what it
// names below the target is never walked and is counted on the last line, on clamscan
// and on clamd; a list that cannot be trusted is refused in one line and leaves nothing
// out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "e2e/clamav_bridge_fixture.h"
#include "support/clamd_fixture.h"
#include "support/clamd_suite.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

// How the list is there.
enum class Kept { kNone, kOwn, kOthersWrite, kOtherOwner, kLink };

class LeaveOut : public ClamAVBridge {
 protected:
  LeaveOut() {
    WriteFile(dir_ / "KORVANE.CFG", "");
    fs::create_directories(drive_ / "BACKUP/DEEP");
    fs::create_directories(drive_ / "VM");
    WriteFile(drive_ / "GAME.COM", TestString());
    WriteFile(drive_ / "BACKUP/OLD.COM", TestString());
    WriteFile(drive_ / "BACKUP/DEEP/MORE.COM", TestString());
    WriteFile(drive_ / "VM/disk.vdi", TestString());
    WriteFile(drive_ / "VM/NOTES.TXT", "clean");
  }

  // EXCLUDE.LST holding `text`, kept as `kept`; false when this machine cannot make it so.
  bool KeepList(Kept kept, const std::string& text) {
    fs::remove(dir_ / "EXCLUDE.LST");
    if (kept == Kept::kNone) return true;
    if (kept == Kept::kLink) {
      WriteFile(dir_ / "real.lst", text);
      fs::create_symlink(dir_ / "real.lst", dir_ / "EXCLUDE.LST");
      return true;
    }
    WriteFile(dir_ / "EXCLUDE.LST", text);
    if (kept == Kept::kOthersWrite) return chmod((dir_ / "EXCLUDE.LST").c_str(), 0666) == 0;
    return kept != Kept::kOtherOwner || chown((dir_ / "EXCLUDE.LST").c_str(), 65534, 65534) == 0;
  }
};

TEST_F(LeaveOut, WhatTheListNamesIsCountedNotScannedAndAnUntrustedListHidesNothing) {
  const std::string list = dir_ / "EXCLUDE.LST";
  const std::string all = "\n5 listed: 1 clean, 4 infected, 0 not scanned.\n";
  fs::create_directory_symlink(drive_ / "BACKUP", dir_ / "to-backup");
  const struct {
    const char* what;
    Kept kept;
    std::string text, target, last_line, says, hidden;
    int status;
  } cases[] = {
      {"a host folder, among comments, blanks and DOS line ends", Kept::kOwn,
       "# backups\r\n\r\n  " + drive_ / "BACKUP" + "  \r\n",
       "A:", "\n4 listed: 1 clean, 2 infected, 0 not scanned, 1 excluded.\n",
       "Leaving out what " + list + " lists.\n", "BACKUP", 1},
      {"a DOS path in any case", Kept::kOwn, "a:\\backup\n",
       "A:", "\n4 listed: 1 clean, 2 infected, 0 not scanned, 1 excluded.\n", "", "BACKUP", 1},
      // Told by the folder itself: a link to it names it as well.
      {"a path through a link", Kept::kOwn, dir_ / "to-backup",
       "A:", "\n4 listed: 1 clean, 2 infected, 0 not scanned, 1 excluded.\n", "", "BACKUP", 1},
      {"name patterns of a file and of a folder", Kept::kOwn, "*.VDI\nb?ck*\n",
       "A:", "\n4 listed: 1 clean, 1 infected, 0 not scanned, 2 excluded.\n", "", "BACKUP", 1},
      // Each file once, each folder once and not its files; nothing found is a clean run.
      {"everything infected", Kept::kOwn, "*.com\nVM\n",
       "A:", "\n4 listed: 0 clean, 0 infected, 0 not scanned, 4 excluded.\n", "", "  Found", 0},
      // The target named is looked at, whatever the list says.
      {"the target itself", Kept::kOwn, drive_ / "BACKUP", "A:\\BACKUP",
       "\n2 listed: 0 clean, 2 infected, 0 not scanned.\n", "", "excluded", 1},
      {"a line that is no full path", Kept::kOwn, "~/BACKUP\n", "A:", all,
       "Line 1 of the list leaves nothing out: ~/BACKUP is neither a full path nor a name.\n",
       "excluded", 1},
      {"a list others may write", Kept::kOthersWrite, "BACKUP\n", "A:", all,
       "The list of what to leave out is not used: " + list +
           " can be written by other users: check it, then chmod go-w it; nothing is left out.\n",
       "Leaving out", 1},
      {"another user's list", Kept::kOtherOwner, "BACKUP\n", "A:", all,
       "The list of what to leave out is not used: " + list +
           " belongs to another user: check it, then remove it; nothing is left out.\n",
       "Leaving out", 1},
      {"a link as the list", Kept::kLink, "BACKUP\n", "A:", all,
       "The list of what to leave out is not used: " + list +
           " is a symbolic link: remove the link; nothing is left out.\n",
       "Leaving out", 1},
      {"no list", Kept::kNone, "", "A:", all, "", "Leaving out", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!KeepList(c.kept, c.text)) {
      // Only root can give a file to another user.
      std::printf("skipped here: %s\n", c.what);
      continue;
    }
    const ProcessResult r = Bridge("SCAN.EXE", {c.target, "/SUB", "/A", "/EXT", "C:\\SIGS.NDB"});
    EXPECT_NE(r.out.find(c.last_line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(c.hidden), std::string::npos) << r.out;
    EXPECT_EQ(r.exit_code, c.status) << r.out;
  }

  // Clean Up walks as the scan does: the listed folder keeps its files.
  KeepList(Kept::kOwn, "BACKUP\n");
  const ProcessResult clean = Bridge("CLEAN.EXE", {"A:", "[EICAR]"});
  EXPECT_NE(clean.out.find("1 file moved to quarantine"), std::string::npos) << clean.out;
  EXPECT_NE(clean.out.find("\n1 excluded by the list; not looked at.\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(drive_ / "GAME.COM"));
  EXPECT_TRUE(fs::exists(drive_ / "BACKUP/OLD.COM"));
}

TEST_F(LeaveOut, TheServersAreHandedNothingTheListNames) {
  if (!TestClamd::Installed()) GTEST_SKIP() << "clamd is not installed (clamav-daemon)";
  const TestClamd server(TwoFamilySignatures());
  KeepList(Kept::kOwn, "BACKUP\n*.vdi\n");
  const ProcessResult r =
      Bridge("SCAN.EXE", {"A:", "/SUB", "/A"}, {"KORVANE_CLAMD=" + server.Unix()});
  EXPECT_NE(r.out.find("Engine: clamd ClamAV "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n4 listed: 1 clean, 1 infected, 0 not scanned, 2 excluded.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("A:\\GAME.COM  infected"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
