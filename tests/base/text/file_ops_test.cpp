#include <gtest/gtest.h>

#include <filesystem>

#include "base/text/dos_file.h"
#include "base/text/file_ops.h"
#include "pc/runtime.h"
#include "support/process.h"

namespace korvane::text {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
 protected:
  // Extra drives map letters to host folders. The empty host environment keeps the tests apart
  // from the real one, and emplace replaces any earlier Dos.
  pc::Dos& MakeDos(std::vector<std::pair<char, std::string>> drives = {}) {
    pc::DosSetup setup;
    setup.start_folder = dir_.path();
    setup.drives = std::move(drives);
    setup.host_environment = std::vector<std::string>{};
    dos_.emplace(profile_, clock_, setup, nullptr);
    return *dos_;
  }
  // The code of the run-time error `f` raises, 0 when none.
  template <class F>
  static std::uint16_t RunErrorOf(F f) {
    try {
      f();
    } catch (const pc::RunError& e) {
      return e.code;
    }
    return 0;
  }

  TempDir dir_;
  pc::MachineProfile profile_;
  pc::Clock clock_{pc::DateTime{}};
  std::optional<pc::Dos> dos_;
};

TEST_F(FileOpsTest, ShortBlocksAndFailedCallsAreRunErrors) {
  WriteFile(dir_ / "SHORT.DAT", "abc");
  // F: maps to /dev, so F:\FULL is /dev/full, and every write to it fails.
  pc::Dos& dos = MakeDos({{'F', "/dev"}});
  DosFile f(dos);
  f.Assign("SHORT.DAT");
  f.Reset();
  char buf[8];
  // BlockReadSome returns the 3 bytes that exist. BlockRead asking for 4 raises 100, a second
  // Close raises 103, and opening a missing file raises 2.
  EXPECT_EQ(f.BlockReadSome(buf, 8), 3u);
  f.Seek(0);
  EXPECT_EQ(RunErrorOf([&] { f.BlockRead(buf, 4); }), 100);
  f.Close();
  EXPECT_EQ(RunErrorOf([&] { f.Close(); }), 103);

  DosFile full(dos);
  full.Assign("F:\\FULL");
  full.Reset(pc::OpenMode::kWrite);
  EXPECT_EQ(RunErrorOf([&] { full.BlockWrite("x", 1); }), 101);

  DosFile missing(dos);
  missing.Assign("NOPE.DAT");
  EXPECT_EQ(RunErrorOf([&] { missing.Reset(); }), 2);
}

TEST_F(FileOpsTest, RunErrorAddressesAreStableAndNameTheCaller) {
  pc::Dos& dos = MakeDos();
  DosFile f(dos);
  f.Assign("NOPE.DAT");
  pc::RunError first{}, second{};
  for (auto* e : {&first, &second}) {
    try {
      f.Reset();
    } catch (const pc::RunError& caught) {
      *e = caught;
    }
  }
  EXPECT_EQ(first.segment, second.segment);
  EXPECT_EQ(first.offset, second.offset);
  // __LINE__ - 7 lands on the f.Reset() call in the loop above, so moving either line breaks this
  // check.
  EXPECT_EQ(first.offset, __LINE__ - 7);  // the line of the call above
}

TEST_F(FileOpsTest, AnAbandonedStagedFileLeavesTheOldOne) {
  WriteFile(dir_ / "KORVANE.CFG", "old");
  pc::Dos& dos = MakeDos();
  {
    DosFile f(dos);
    f.Assign("KORVANE.CFG");
    // The block ends without Close, so the staged bytes are dropped and the old contents stay.
    f.RewriteStaged();
    f.BlockWrite("new", 3);
  }
  EXPECT_EQ(ReadFile(dir_ / "KORVANE.CFG"), "old");
}

TEST_F(FileOpsTest, FileExistsNeedsReadingAndWriting) {
  WriteFile(dir_ / "rw.cfg", "");
  WriteFile(dir_ / "ro.cfg", "");
  fs::permissions(dir_ / "ro.cfg", fs::perms::owner_read);
  pc::Dos& dos = MakeDos();
  EXPECT_TRUE(FileExists(dos, "RW.CFG"));
  EXPECT_FALSE(FileExists(dos, "RO.CFG"));
  EXPECT_FALSE(FileExists(dos, "NONE.CFG"));
  EXPECT_FALSE(FileExists(dos, ""));
}

TEST_F(FileOpsTest, ProgramDirectoryPrefersTheCurrentDirectoryThenThePath) {
  fs::create_directories(dir_ / "opt/av/bin");
  WriteFile(dir_ / "opt/av/bin/scan.exe", "");
  WriteFile(dir_ / "clean.exe", "");
  WriteFile(dir_ / "ro.exe", "");
  fs::permissions(dir_ / "ro.exe", fs::perms::owner_read);
  pc::Dos& dos = MakeDos();
  const std::string path = "Z:\\NOWHERE;C:\\OPT\\AV\\BIN";
  EXPECT_EQ(ProgramDirectory(dos, path, "SCAN.EXE"), "C:\\OPT\\AV\\BIN\\");
  // CLEAN.EXE exists in the current directory, so it is found there first. NETSCAN.EXE exists
  // nowhere and gives an empty string.
  EXPECT_EQ(ProgramDirectory(dos, path, "CLEAN.EXE"), "C:\\");
  EXPECT_EQ(ProgramDirectory(dos, path, "NETSCAN.EXE"), "");
  // A read-only file here is found by the search, as a bare name.
  EXPECT_EQ(ProgramDirectory(dos, path, "RO.EXE"), "");
  EXPECT_EQ(CurrentDirectory(dos, 0), "C:\\");
  // Drive 0 is the current drive. Drives 1 onward map to letters from A, so 17 gives Q.
  EXPECT_EQ(CurrentDirectory(dos, 17), "Q:\\");
  EXPECT_TRUE(DirectoryHasFiles(dos, "C:\\OPT\\"));
  EXPECT_FALSE(DirectoryHasFiles(dos, "C:\\NOPE\\"));
}

}  // namespace
}  // namespace korvane::text
