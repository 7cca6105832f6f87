/*
 * Tests the DOS layer that maps DOS file, folder, device and environment calls onto a host folder
 * taken as drive C. The DosTest fixture lays out host files first, then builds a Dos over its
 * temporary folder with MakeDos and drives it through DOS-style calls. Each test checks both the
 * returned values or DOS error numbers and the host files left behind. Console output goes through
 * a callback into console_, so the tests can read what was written to CON and standard output.
 */
#include "pc/dos/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/process.h"

namespace pc {
namespace {

using korvane::test::ReadFile;
using korvane::test::TempDir;
using korvane::test::WriteFile;
namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
 protected:
  // Drive C is always the temporary folder, and `drives` adds more letters. Each call emplaces a
  // new Dos and destroys the one before, so a reference from an earlier call must not be used
  // after the next call.
  Dos& MakeDos(std::vector<std::pair<char, std::string>> drives = {},
               std::vector<std::string> env = {"PATH=/usr/bin:/bin"}) {
    DosSetup setup;
    setup.start_folder = dir_.path();
    setup.drives = std::move(drives);
    setup.host_environment = std::move(env);
    // dos_ is declared after console_, profile_, clock_ and dir_, so it is destroyed first and its
    // callback never outlives console_.
    dos_.emplace(profile_, clock_, setup, [this](std::string_view b) { console_ += b; });
    return *dos_;
  }
  std::string Host(const std::string& name) const { return dir_ / name; }

  TempDir dir_;
  MachineProfile profile_;
  Clock clock_{DateTime{}};
  std::string console_;
  // Kept optional so a test can make its host files and set profile_ before the Dos is built.
  std::optional<Dos> dos_;
};

TEST_F(DosTest, ComponentsAreFoundWithoutCaseAndNewNamesKeepTheirCase) {
  fs::create_directories(Host("Tools/bin"));
  WriteFile(Host("Tools/bin/scan.exe"), "scanner");
  Dos& dos = MakeDos();
  // Each component is matched regardless of case, and the result uses the host's own case, so both
  // spellings reach the same file.
  EXPECT_EQ(dos.HostPathOf("C:\\TOOLS\\BIN\\SCAN.EXE"), Host("Tools/bin/scan.exe"));
  EXPECT_EQ(dos.HostPathOf("tools\\Bin/Scan.Exe"), Host("Tools/bin/scan.exe"));

  // Existing folders resolve to their host case, while the new last component keeps the case it
  // was given.
  auto h = dos.Create("C:\\TOOLS\\BIN\\KORVANE.CFG");
  ASSERT_TRUE(h.ok());
  ASSERT_EQ(dos.Close(h.value), 0);
  EXPECT_TRUE(fs::exists(Host("Tools/bin/KORVANE.CFG")));
  // Creating again by another case reuses the file that is there.
  h = dos.Create("c:\\tools\\bin\\korvane.cfg");
  ASSERT_TRUE(h.ok());
  dos.Close(h.value);
  EXPECT_FALSE(fs::exists(Host("Tools/bin/korvane.cfg")));
}

TEST_F(DosTest, FileOperationsMoveBlocksAndReportShortCounts) {
  Dos& dos = MakeDos();
  const auto h = dos.Create("DATA.BIN");
  ASSERT_TRUE(h.ok());
  // Eight bytes written, then a seek to 2 and a read into 16 bytes gives a short count of 6, the
  // bytes from offset 2 to the end.
  EXPECT_EQ(dos.Write(h.value, "abcdefgh", 8).value, 8u);
  EXPECT_EQ(dos.Seek(h.value, 2).value, 2u);
  char buf[16] = {};
  const auto r = dos.Read(h.value, buf, sizeof buf);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.value, 6u);  // the rest of the file
  EXPECT_EQ(std::string(buf, 6), "cdefgh");
  ASSERT_EQ(dos.Seek(h.value, 5).value, 5u);
  // The file is cut at the current position 5, leaving "abcde".
  EXPECT_EQ(dos.Truncate(h.value), 0);
  EXPECT_EQ(dos.FileSize(h.value).value, 5u);
  EXPECT_EQ(dos.Close(h.value), 0);
  EXPECT_EQ(ReadFile(Host("DATA.BIN")), "abcde");
  // Once closed, the handle number is free, so a second Close is refused.
  EXPECT_EQ(dos.Close(h.value), dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Erase("data.bin"), 0);
  EXPECT_FALSE(fs::exists(Host("DATA.BIN")));
}

TEST_F(DosTest, ErrorsFollowDosNumbering) {
  fs::create_directories(Host("sub"));
  WriteFile(Host("locked.cfg"), "old");
  // The file is left readable only, so any open that wants to write must be refused.
  fs::permissions(Host("locked.cfg"), fs::perms::owner_read | fs::perms::group_read);
  Dos& dos = MakeDos();
  struct Case {
    const char* what;
    std::uint16_t error;
  };
  const Case opens[] = {
      {"MISSING.TXT", dos_error::kFileNotFound},
      {"C:\\NOWHERE\\FILE.TXT", dos_error::kPathNotFound},
      {"Q:\\FILE.TXT", dos_error::kPathNotFound},
      {"SUB", dos_error::kAccessDenied},
      {"LOCKED.CFG", dos_error::kAccessDenied},  // read-only, even for the super-user
      {"PRN", dos_error::kAccessDenied},
      {"C:\\SUB\\LPT1.TXT", dos_error::kAccessDenied},
      {"COM2", dos_error::kAccessDenied},
  };
  for (const auto& c : opens) {
    EXPECT_EQ(dos.Open(c.what, OpenMode::kReadWrite).error, c.error) << c.what;
  }
  // The same read-only file opens when only read access is asked for.
  EXPECT_TRUE(dos.Open("LOCKED.CFG", OpenMode::kRead).ok());
  EXPECT_EQ(dos.Create("LOCKED.CFG").error, dos_error::kAccessDenied);
  EXPECT_EQ(dos.CreateStaged("LOCKED.CFG").error, dos_error::kAccessDenied);
  EXPECT_EQ(dos.Erase("LOCKED.CFG"), dos_error::kAccessDenied);
  EXPECT_EQ(dos.Create("NOWHERE\\NEW.TXT").error, dos_error::kPathNotFound);
  EXPECT_EQ(dos.Erase("MISSING.TXT"), dos_error::kFileNotFound);
  // The refused Create, CreateStaged and Erase left the old contents untouched.
  EXPECT_EQ(ReadFile(Host("locked.cfg")), "old");
}

TEST_F(DosTest, RenameAndAttributes) {
  fs::create_directories(Host("other"));
  WriteFile(Host("a.txt"), "a");
  WriteFile(Host("b.txt"), "b");
  fs::permissions(Host("b.txt"), fs::perms::owner_read);
  Dos& dos = MakeDos({{'D', Host("other")}});
  // The target exists, so the rename is refused before anything moves.
  EXPECT_EQ(dos.Rename("A.TXT", "B.TXT"), dos_error::kAccessDenied);  // the target exists
  // D is a different host folder, so moving across drives is refused as another device.
  EXPECT_EQ(dos.Rename("A.TXT", "D:\\A.TXT"), dos_error::kNotSameDevice);
  EXPECT_EQ(dos.Rename("NONE.TXT", "C.TXT"), dos_error::kFileNotFound);
  EXPECT_EQ(dos.Rename("A.TXT", "C.TXT"), 0);
  EXPECT_EQ(ReadFile(Host("C.TXT")), "a");
  // Owner-read only comes back as the read-only bit together with archive; a folder gets only the
  // directory bit.
  EXPECT_EQ(dos.GetAttributes("b.txt").value, attr::kArchive | attr::kReadOnly);
  EXPECT_EQ(dos.GetAttributes("OTHER").value, attr::kDirectory);
  EXPECT_EQ(dos.GetAttributes("A.TXT").error, dos_error::kFileNotFound);
}

TEST_F(DosTest, HandlesRunOutAtTwentyWithTheStandardFive) {
  WriteFile(Host("a.txt"), "a");
  Dos& dos = MakeDos();
  // The first handles are the standard ones, so this loop fills every slot left for files; opening
  // the same file again and again is allowed.
  for (std::size_t i = Dos::kFirstFileHandle; i < Dos::kMaxHandles; ++i) {
    ASSERT_TRUE(dos.Open("A.TXT", OpenMode::kRead).ok());
  }
  EXPECT_EQ(dos.Open("A.TXT", OpenMode::kRead).error, dos_error::kTooManyOpenFiles);
  // The handle table is checked before the host file is made, so a refused Create leaves no B.TXT.
  EXPECT_EQ(dos.Create("B.TXT").error, dos_error::kTooManyOpenFiles);
  EXPECT_FALSE(fs::exists(Host("B.TXT")));
}

TEST_F(DosTest, AFullDiskIsAShortWrite) {
  // F:\FULL is the host /dev/full, where every write fails for lack of space; the Dos reports this
  // as a count of 0 with no error.
  Dos& dos = MakeDos({{'F', "/dev"}});
  const auto h = dos.Open("F:\\FULL", OpenMode::kWrite);
  ASSERT_TRUE(h.ok());
  const auto w = dos.Write(h.value, "abc", 3);
  EXPECT_EQ(w.error, 0);
  EXPECT_EQ(w.value, 0u);
  dos.Close(h.value);
}

// Writes go to a staged copy beside the file; the file changes only on Close, and Abandon drops
// the copy.
TEST_F(DosTest, StagedCreationReplacesTheOldFileOnlyAtClose) {
  WriteFile(Host("KORVANE.CFG"), "old contents");
  Dos& dos = MakeDos();
  auto h = dos.CreateStaged("KORVANE.CFG");
  ASSERT_TRUE(h.ok());
  dos.Write(h.value, "new", 3);
  EXPECT_EQ(ReadFile(Host("KORVANE.CFG")), "old contents");
  dos.Abandon(h.value);
  EXPECT_EQ(ReadFile(Host("KORVANE.CFG")), "old contents");

  h = dos.CreateStaged("KORVANE.CFG");
  dos.Write(h.value, "new", 3);
  EXPECT_EQ(dos.Close(h.value), 0);
  EXPECT_EQ(ReadFile(Host("KORVANE.CFG")), "new");
  // A single entry shows the staged copy left nothing beside KORVANE.CFG.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator{}), 1);
}

TEST_F(DosTest, StagedCreationWritesThroughLinksAndKeepsAnOldFilesMode) {
  fs::create_directory(dir_ / "real");
  WriteFile(Host("real/korvane.cfg"), "old");
  fs::create_symlink(dir_ / "real/korvane.cfg", dir_ / "KORVANE.CFG");
  WriteFile(Host("shared.cfg"), "old");
  fs::create_hard_link(dir_ / "shared.cfg", dir_ / "OTHER.CFG");
  fs::permissions(dir_ / "shared.cfg", fs::perms(0644));
  Dos& dos = MakeDos();
  // Stages the name with the given access, writes "new" and expects Close to succeed.
  const auto write = [&](const char* name, NewFileAccess access) {
    const auto h = dos.CreateStaged(name, access);
    ASSERT_TRUE(h.ok()) << name;
    dos.Write(h.value, "new", 3);
    EXPECT_EQ(dos.Close(h.value), 0);
  };
  // A symbolic link stays one; the file it names gets the contents, nothing is left beside it.
  write("KORVANE.CFG", NewFileAccess::kShared);
  EXPECT_TRUE(fs::is_symlink(dir_ / "KORVANE.CFG"));
  EXPECT_EQ(ReadFile(Host("real/korvane.cfg")), "new");
  // Only the link's target is in "real", so no staged copy was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator{}), 1);
  // A file with two names is written in place: both names see the new contents.
  write("SHARED.CFG", NewFileAccess::kOwnerOnly);
  EXPECT_EQ(ReadFile(Host("OTHER.CFG")), "new");
  // A link count of 2 shows the file was rewritten in place rather than replaced by a renamed
  // copy, which would have split the two names.
  EXPECT_EQ(fs::hard_link_count(dir_ / "shared.cfg"), 2u);
  // An existing file keeps its mode.
  EXPECT_EQ(fs::status(dir_ / "shared.cfg").permissions(), fs::perms(0644));
  // A new private file is for its owner alone.
  write("KORVANE.BAK", NewFileAccess::kOwnerOnly);
  EXPECT_EQ(fs::status(dir_ / "KORVANE.BAK").permissions(), fs::perms(0600));
}

// CreateNew treats any existing name as taken, whether a link to a file, a link to nothing or a
// plain file, and never follows the link.
TEST_F(DosTest, CreatingANewFileNeverWritesThroughALink) {
  WriteFile(Host("victim"), "precious");
  fs::create_symlink(Host("victim"), Host("KORVANE.SWP"));
  fs::create_symlink(Host("nothing-yet"), Host("KORVANE.$$$"));
  WriteFile(Host("OLD.TXT"), "old");
  Dos& dos = MakeDos();
  for (const char* name : {"KORVANE.SWP", "KORVANE.$$$", "OLD.TXT"}) {
    EXPECT_EQ(dos.CreateNew(name).error, dos_error::kFileExists) << name;
  }
  EXPECT_EQ(ReadFile(Host("victim")), "precious");
  // The dangling link's target was not created through it.
  EXPECT_FALSE(fs::exists(Host("nothing-yet")));
  EXPECT_EQ(ReadFile(Host("OLD.TXT")), "old");
  // With the link gone the name is free.
  EXPECT_EQ(dos.Erase("KORVANE.SWP"), 0);
  const auto h = dos.CreateNew("KORVANE.SWP");
  ASSERT_TRUE(h.ok());
  dos.Write(h.value, "swap", 4);
  dos.Close(h.value);
  EXPECT_EQ(ReadFile(Host("KORVANE.SWP")), "swap");
  EXPECT_EQ(ReadFile(Host("victim")), "precious");
}

// Only regular files named "." + name + "." + a six-character tail go. Here a seven-character
// tail, a folder, another name's leftover and the file itself all stay.
TEST_F(DosTest, StagedLeftoversOfANameAreRemoved) {
  for (const char* name :
       {".KORVANE.CFG.Ab12Cd", ".KORVANE.CFG.long123", ".KORVANE.VLT.Ab12Cd", "KORVANE.CFG"}) {
    WriteFile(Host(name), "x");
  }
  fs::create_directory(Host(".KORVANE.CFG.dir123"));
  Dos& dos = MakeDos();
  dos.RemoveStagedLeftovers("C:\\KORVANE.CFG");
  EXPECT_FALSE(fs::exists(Host(".KORVANE.CFG.Ab12Cd")));
  for (const char* kept :
       {".KORVANE.CFG.long123", ".KORVANE.VLT.Ab12Cd", "KORVANE.CFG", ".KORVANE.CFG.dir123"}) {
    EXPECT_TRUE(fs::exists(Host(kept))) << kept;
  }
}

TEST_F(DosTest, AWholeStagedCopyAKillLeftIsCopiedIntoItsCutShortFileAndHalfWrittenOnesGo) {
  // A kill during the copy in place: the file holds the start of its whole contents.
  WriteFile(Host("shared.cfg"), "whole");
  fs::permissions(dir_ / "shared.cfg", fs::perms(0640));
  fs::create_hard_link(dir_ / "shared.cfg", dir_ / "OTHER.CFG");
  WriteFile(Host(".shared.cfg.whole"), "whole contents");
  fs::permissions(dir_ / ".shared.cfg.whole", fs::perms(0600));
  WriteFile(Host(".shared.cfg.Ab12Cd"), "half");
  Dos& dos = MakeDos();
  // The file "whole" is the start of the copy's "whole contents", so the copy is written back in
  // place and nothing needs telling.
  EXPECT_EQ(dos.RemoveStagedLeftovers("C:\\SHARED.CFG"), "");
  EXPECT_EQ(ReadFile(Host("OTHER.CFG")), "whole contents");
  EXPECT_EQ(fs::hard_link_count(dir_ / "shared.cfg"), 2u);
  // Written in place, so the file keeps its 0640 and both of its names.
  EXPECT_EQ(fs::status(dir_ / "shared.cfg").permissions(), fs::perms(0640));
  for (const char* gone : {".shared.cfg.whole", ".shared.cfg.Ab12Cd"}) {
    EXPECT_FALSE(fs::exists(Host(gone))) << gone;
  }
  // A close in place leaves nothing beside the file either.
  const auto h = dos.CreateStaged("SHARED.CFG");
  ASSERT_TRUE(h.ok());
  dos.Write(h.value, "new", 3);
  EXPECT_EQ(dos.Close(h.value), 0);
  EXPECT_EQ(ReadFile(Host("OTHER.CFG")), "new");
  EXPECT_EQ(fs::status(dir_ / "shared.cfg").permissions(), fs::perms(0640));
  // Two entries remain, shared.cfg and OTHER.CFG, with no staged copy beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator{}), 2);
}

// A whole staged copy beside each file the programs stage, in a folder of its
// own: only one the user can trust, beside the cut-short file it belongs to,
// is put back, and never with its own mode.
TEST_F(DosTest, AWholeStagedCopyIsPutBackOnlyWhenTrustedAndItsFileWasCutShort) {
  // chown to another owner needs the super-user, so rows marked other_users are skipped otherwise.
  const bool root = geteuid() == 0;  // files of another user need the super-user
  struct Row {
    const char* what;
    bool other_users;  // a row only the super-user can set up
    std::optional<std::string> file;
    fs::perms copy_mode;
    uid_t copy_owner, file_owner;
    std::optional<std::string> file_after;  // nullopt: no file
    const char* copy_after;                 // the name the copy is left under, or nullptr
    const char* said;                       // in the note; nullptr: no note
  };
  const uid_t me = geteuid(), nobody = 65534;
  // The copy goes back only when the file still exists and its contents are the start of the
  // copy's, the empty file included. Otherwise the copy is kept: under ".whole" when another user
  // owns it, else renamed to ".set-aside". The returned note then gives the reason and the copy's
  // path.
  const Row rows[] = {
      {"owner other than the user", true, "whole", fs::perms(0644), nobody, me, "whole", ".whole",
       "belongs to another user"},
      {"writable by others", false, "whole", fs::perms(0666), me, me, "whole", ".set-aside",
       "other users may write to it"},
      {"file of another owner", true, "whole", fs::perms(0600), me, nobody, "whole", ".set-aside",
       "belongs to another user"},
      {"file not a cut-short copy", false, "edited", fs::perms(0600), me, me, "edited",
       ".set-aside", "holds other contents"},
      {"file deleted", false, std::nullopt, fs::perms(0600), me, me, std::nullopt, ".set-aside",
       "was deleted since"},
      {"cut short", false, "whole", fs::perms(0600), me, me, "whole contents", nullptr, nullptr},
      {"cut short at the start", false, "", fs::perms(0644), me, me, "whole contents", nullptr,
       nullptr},
  };
  Dos& dos = MakeDos();
  int n = 0;
  for (const Row& row : rows) {
    if (row.other_users && !root) continue;
    // Each row runs for three names, each in a folder of its own (r1, r2, ...), so one case's
    // leftovers cannot affect another.
    for (const std::string name : {"KORVANE.CFG", "KORVANE.BAK", "KORVANE.VLT"}) {
      const std::string folder = "r" + std::to_string(++n);
      fs::create_directory(Host(folder));
      const std::string file = Host(folder + "/" + name);
      const std::string copy = Host(folder + "/." + name + ".whole");
      const std::string where = row.what + std::string(", ") + name;
      if (row.file) {
        WriteFile(file, *row.file);
        // The file is set to 0640 and expected at 0640 afterwards, so no row ever gives it the
        // copy's mode.
        fs::permissions(file, fs::perms(0640));
        // A gid of -1 leaves the group as it is.
        ASSERT_EQ(chown(file.c_str(), row.file_owner, static_cast<gid_t>(-1)), 0) << where;
      }
      WriteFile(copy, "whole contents");
      fs::permissions(copy, row.copy_mode);
      ASSERT_EQ(chown(copy.c_str(), row.copy_owner, static_cast<gid_t>(-1)), 0) << where;

      const std::string note = dos.RemoveStagedLeftovers("C:\\" + folder + "\\" + name);
      if (row.file_after) {
        EXPECT_EQ(ReadFile(file), *row.file_after) << where;
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640)) << where;
      } else {
        EXPECT_FALSE(fs::exists(file)) << where;
      }
      // Counts every entry starting with "." + name, whatever name the copy was left under.
      std::size_t left = 0;
      for (const auto& entry : fs::directory_iterator(Host(folder))) {
        if (entry.path().filename().string().starts_with("." + name)) ++left;
      }
      if (row.copy_after) {
        EXPECT_EQ(left, 1u) << where;
        EXPECT_EQ(ReadFile(Host(folder + "/." + name + row.copy_after)), "whole contents") << where;
        EXPECT_NE(note.find(row.said), std::string::npos) << where << ": " << note;
        EXPECT_NE(note.find(copy), std::string::npos) << where << ": " << note;
      } else {
        EXPECT_EQ(left, 0u) << where;
        EXPECT_EQ(note, "") << where;
      }
    }
  }
}

TEST_F(DosTest, AStagedFileForItsOwnerOnlyIsNewWith0600AndAnOldOneKeepsItsMode) {
  WriteFile(Host("OLD.CFG"), "old");
  // chmod after writing fixes the mode at 0664 whatever the umask.
  chmod(Host("OLD.CFG").c_str(), 0664);
  Dos& dos = MakeDos();
  for (const char* name : {"NEW.CFG", "OLD.CFG"}) {
    const auto h = dos.CreateStaged(name, NewFileAccess::kOwnerOnly);
    ASSERT_TRUE(h.ok());
    dos.Write(h.value, "new", 3);
    // While it is written, the staged copy is its owner's alone, whatever the file's mode.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      // The entry starting with "." + name is the staged copy of this file.
      if (entry.path().filename().string().starts_with(std::string(".") + name)) {
        EXPECT_EQ(entry.status().permissions(), fs::perms(0600)) << entry.path();
      }
    }
    EXPECT_EQ(dos.Close(h.value), 0);
  }
  struct stat st {};
  stat(Host("NEW.CFG").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  stat(Host("OLD.CFG").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST_F(DosTest, DevicesNulAndCon) {
  Dos& dos = MakeDos();
  // NUL is a device even in a missing folder and with an extension; each write is counted in full
  // and nothing is kept.
  const auto nul = dos.Create("C:\\SUB\\NUL.TXT");  // a device in any folder, any extension
  ASSERT_TRUE(nul.ok());
  EXPECT_EQ(dos.Write(nul.value, "gone", 4).value, 4u);
  dos.Close(nul.value);
  const auto con = dos.Open("CON", OpenMode::kWrite);
  ASSERT_TRUE(con.ok());
  // CON and the standard output handle both feed the console callback, in the order written.
  dos.Write(con.value, "hello\r\n", 7);
  dos.Write(Dos::kStdOut, "out", 3);
  EXPECT_EQ(console_, "hello\r\nout");
  // Writes to the printer handle are refused.
  EXPECT_EQ(dos.Write(Dos::kStdPrn, "x", 1).error, dos_error::kAccessDenied);
}

TEST_F(DosTest, DriveMapAndItsEnvironmentText) {
  fs::create_directories(Host("data"));
  // A lower-case letter is accepted; the text lists drives as letter=canonical host path, joined
  // by semicolons.
  Dos& dos = MakeDos({{'d', Host("data")}, {'Z', "/usr"}});
  EXPECT_EQ(dos.DrivesEnvironmentText(), "C=" + fs::canonical(dir_.path()).string() + ";D=" +
                                             fs::canonical(Host("data")).string() + ";Z=/usr");
  // The most specific drive names a host path.
  EXPECT_EQ(dos.DosPathOf(Host("data") + "/Reports"), "D:\\REPORTS");
  EXPECT_EQ(dos.DosPathOf(dir_.path()), "C:\\");
  EXPECT_EQ(dos.DosPathOf("/usr/bin"), "Z:\\BIN");
  // A host path under no drive has no DOS form.
  EXPECT_EQ(dos.DosPathOf("/etc"), std::nullopt);
}

TEST_F(DosTest, EnvironmentGivesDosFormsOfPathAndComspec) {
  fs::create_directories(Host("bin"));
  // No drives are given here, yet /usr/bin and /bin/bash come out under Z with their whole host
  // path; the relative entry and the empty entry are dropped from PATH.
  Dos& dos = MakeDos({}, {"PATH=/usr/bin:relative::" + Host("bin"), "SHELL=/bin/bash", "LANG=C"});
  EXPECT_EQ(dos.GetEnv("PATH"), "Z:\\USR\\BIN;C:\\BIN");
  // Names are matched without case, and with no COMSPEC in the host environment it is made from
  // SHELL.
  EXPECT_EQ(dos.GetEnv("comspec"), "Z:\\BIN\\BASH");
  EXPECT_EQ(dos.GetEnv("LANG"), "C");
  EXPECT_EQ(dos.GetEnv("NOSUCH"), "");

  // A host COMSPEC is preferred over SHELL, and with neither the shell is /bin/sh.
  Dos& with_comspec = MakeDos({}, {"COMSPEC=/bin/dash", "SHELL=/bin/bash"});
  EXPECT_EQ(with_comspec.GetEnv("COMSPEC"), "Z:\\BIN\\DASH");
  Dos& bare = MakeDos({}, {});
  EXPECT_EQ(bare.GetEnv("COMSPEC"), "Z:\\BIN\\SH");
}

TEST_F(DosTest, SearchAlongAListOfFolders) {
  fs::create_directories(Host("opt/av/bin"));
  WriteFile(Host("opt/av/bin/scan.exe"), "x");
  WriteFile(Host("here.exe"), "x");
  Dos& dos = MakeDos();
  // The missing folder and the empty entry are skipped, and a match comes back as a full DOS path.
  EXPECT_EQ(dos.SearchPath("SCAN.EXE", "Z:\\NOWHERE;;C:\\OPT\\AV\\BIN"),
            "C:\\OPT\\AV\\BIN\\SCAN.EXE");
  // A file in the current folder is found before the list is searched and comes back as the bare
  // name.
  EXPECT_EQ(dos.SearchPath("HERE.EXE", "C:\\OPT\\AV\\BIN"), "HERE.EXE");
  // Only files match, so the folder BIN is not found.
  EXPECT_EQ(dos.SearchPath("BIN", "C:\\OPT\\AV"), "");  // folders are not files
  EXPECT_EQ(dos.SearchPath("CLEAN.EXE", "C:\\OPT\\AV\\BIN\\"), "");
}

TEST_F(DosTest, CurrentDirectoryAndFullPaths) {
  fs::create_directories(Host("Work/Deep"));
  Dos& dos = MakeDos();
  // The Dos starts at the root of C, its start folder.
  EXPECT_EQ(dos.CurrentDirectory().value, "C:\\");
  EXPECT_EQ(dos.FullPath("korvane.vlt"), "C:\\KORVANE.VLT");
  EXPECT_EQ(dos.ChangeDirectory("work\\deep"), 0);
  EXPECT_EQ(dos.CurrentDirectory().value, "C:\\WORK\\DEEP");
  // ".." and "." are resolved against C:\WORK\DEEP, and the result is upper-cased.
  EXPECT_EQ(dos.FullPath("..\\x\\.\\y.txt"), "C:\\WORK\\X\\Y.TXT");
  EXPECT_EQ(dos.FullPath("\\..\\..\\a"), "C:\\A");  // never above the root
  // A drive with a relative name resolves against that drive's current folder, here its root.
  EXPECT_EQ(dos.FullPath("z:b"), "Z:\\B");
  EXPECT_EQ(dos.ChangeDirectory("NOPE"), dos_error::kPathNotFound);
  EXPECT_EQ(dos.CurrentDirectory('Q').error, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.SetCurrentDrive('Q'), dos_error::kInvalidDrive);
}

TEST_F(DosTest, DirectorySearchHonoursAttributesAndPatterns) {
  fs::create_directories(Host("sub"));
  WriteFile(Host("b.exe"), "12345");
  WriteFile(Host("A.COM"), "1");
  WriteFile(Host("readme"), "");
  WriteFile(Host(".hidden"), "");
  WriteFile(Host("sub/x.txt"), "");
  Dos& dos = MakeDos();
  auto names = [&](std::string_view pattern, std::uint8_t attrs) {
    std::vector<std::string> out;
    SearchRec rec;
    for (auto e = dos.FindFirst(pattern, attrs, rec); e == 0; e = dos.FindNext(rec)) {
      out.push_back(rec.name);
    }
    return out;
  };
  using V = std::vector<std::string>;
  // With no attributes asked for, the hidden dot-file and the folder are left out; names are
  // upper-cased and sorted, and "*" alone matches only names without an extension.
  EXPECT_EQ(names("*.*", 0), (V{"A.COM", "B.EXE", "README"}));
  EXPECT_EQ(names("*.*", attr::kAnyFile), (V{".HIDDEN", "A.COM", "B.EXE", "README", "SUB"}));
  EXPECT_EQ(names("?.EXE", 0), (V{"B.EXE"}));
  EXPECT_EQ(names("*", 0), (V{"README"}));
  // Asking for folders also yields "." and ".." inside SUB.
  EXPECT_EQ(names("SUB\\*.*", attr::kDirectory), (V{".", "..", "X.TXT"}));
  SearchRec rec;
  ASSERT_EQ(dos.FindFirst("b.*", 0, rec), 0);
  EXPECT_EQ(rec.size, 5u);
  EXPECT_EQ(rec.attr, attr::kArchive);
  EXPECT_EQ(dos.FindFirst("*.ZIP", 0, rec), dos_error::kNoMoreFiles);
  // A missing folder gives path not found, while no match in an existing one gives no more files.
  EXPECT_EQ(dos.FindFirst("NOPE\\*.*", 0, rec), dos_error::kPathNotFound);
}

TEST_F(DosTest, FreeSpaceComesFromTheProfileWhenGiven) {
  // The profile's free_bytes is reported as the free space of the drive.
  profile_.free_bytes = 131071;
  Dos& dos = MakeDos();
  EXPECT_EQ(dos.FreeSpace().value, 131071u);
  EXPECT_EQ(dos.FreeSpace('Q').error, dos_error::kInvalidDrive);
  profile_.free_bytes.reset();
  // After the reset, a new Dos reports the host's free space for C, which is above zero.
  EXPECT_GT(MakeDos().FreeSpace('C').value, 0u);
}

}  // namespace
}  // namespace pc
