// The ClamAV bridge's quarantine against what another user can plant: a folder or
// bookkeeping file that is not the user's own, a FIFO or a link in their place, a
// shared configuration, forged records, and the quarantine reached through a link.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "e2e/clamav_bridge_fixture.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

// Kills a run that blocks, so that a regression fails instead of hanging.
const std::vector<std::string> kTimed = {"/usr/bin/timeout", "-s", "KILL", "20"};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ClamAVQuarantineTrust : public ClamAVBridge {
 protected:
  // Runs the bridge under kTimed, so a run that blocks (for example by opening a planted FIFO that
  // has no writer) is killed by SIGKILL after 20 seconds and fails its checks instead of hanging
  // the suite.
  ProcessResult Timed(const std::string& name, const std::vector<std::string>& args,
                      std::vector<std::string> env = {}) {
    return BridgeVia(kTimed, name, args, std::move(env));
  }
  // The quarantine folder sits beside KORVANE.CFG in dir_; when that configuration belongs to
  // another user, the shared-configuration test shows the bridge keeps it elsewhere instead.
  std::string Quarantine() const { return dir_ / "QUARANT"; }
  // A record line as the bridge writes it.
  static std::string RecordLine(const std::string& time, const std::string& original,
                                const std::string& name, const std::string& id,
                                const std::string& mode, const std::string& sha) {
    // Eight tab-separated fields, newline-terminated: time, original path, quarantine name, a
    // fixed signature name, identifier, a fixed field, octal mode, hash; the forged records below
    // vary only the name, mode, time and identifier.
    return time + "\t" + original + "\t" + name + "\tEicar-Test-Signature\t" + id + "\t68\t" +
           mode + "\t" + sha + "\n";
  }
};

// The hash field written into forged records, so that a case fails or passes on its name or mode
// alone.
const std::string kTestStringSha =
    "275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f";

TEST_F(ClamAVQuarantineTrust, AQuarantineOthersCouldWriteIsRefusedWithALineAndNothingBlocks) {
  // chown to another uid only succeeds for root, and every case except the mode and FIFO ones
  // relies on such a chown or on running with the same rights.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "GAME.COM", TestString());
  // A name that needs an alias: the scan writes the alias table.
  WriteFile(drive_ / "my game.com", TestString());
  // Target of the planted links; it must stay empty after every run, which shows nothing was
  // written through a link.
  TempDir elsewhere;
  const std::string folder = Quarantine();
  // Each case plants one untrusted object as or inside the quarantine, and `says` is the
  // case-specific part of the refusal line.
  const struct {
    const char* name;
    std::function<void()> plant;
    std::string says;  // which, and what to do
  } cases[] = {
      {"a folder of another user",
       [&] {
         fs::create_directory(folder);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       "the quarantine folder " + folder +
           " belongs to another user: have it removed, or keep KORVANE.CFG"},
      {"a folder of mode 0777",
       [&] {
         fs::create_directory(folder);
         // fs::perms::all gives mode 0777, so group and others may write the folder.
         fs::permissions(folder, fs::perms::all);
       },
       "the quarantine folder " + folder +
           " can be written by other users: check what is in it, then chmod go-w it"},
      {"a link in place of the folder",
       [&] { fs::create_directory_symlink(elsewhere.path(), folder); },
       "the quarantine folder " + folder + " is a symbolic link: remove the link"},
      {"records of mode 0666",
       [&] {
         fs::create_directory(folder);
         WriteFile(folder + "/RECORDS", "");
         // Mode 0622: owned by this user but writable by group and others.
         fs::permissions(folder + "/RECORDS", fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_write | fs::perms::others_write);
       },
       folder + "/RECORDS can be written by other users: check it, then chmod go-w it"},
      {"records of another user",
       [&] {
         fs::create_directory(folder);
         WriteFile(folder + "/RECORDS", "");
         ASSERT_EQ(chown((folder + "/RECORDS").c_str(), 65534, 65534), 0);
       },
       folder + "/RECORDS belongs to another user: check it, then remove it"},
      {"records as a FIFO",
       [&] {
         fs::create_directory(folder);
         // A FIFO with no writer would block a reader on open, which is why every run here goes
         // through Timed.
         ASSERT_EQ(mkfifo((folder + "/RECORDS").c_str(), 0600), 0);
       },
       folder + "/RECORDS is no plain file (a FIFO, a device or a folder): remove it"},
      {"the alias table as a FIFO",
       [&] {
         fs::create_directory(folder);
         ASSERT_EQ(mkfifo((folder + "/ALIASES").c_str(), 0600), 0);
       },
       folder + "/ALIASES is no plain file"},
      {"the data files as a FIFO",
       [&] {
         fs::create_directory(folder);
         ASSERT_EQ(mkfifo((folder + "/DATAFILES").c_str(), 0600), 0);
       },
       folder + "/DATAFILES is no plain file"},
      {"the restored numbers as a link",
       [&] {
         fs::create_directory(folder);
         // The link dangles, since `elsewhere` holds no file named numbers; it must still be
         // refused as a link.
         fs::create_symlink(elsewhere / "numbers", folder + "/RESTORED");
       },
       folder + "/RESTORED is a symbolic link: remove the link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a planted link itself rather than what it points to, so each case starts
    // with no quarantine and `elsewhere` stays empty.
    fs::remove_all(folder);
    c.plant();
    // Clean Up, --list, --restore and the scan must all print this same prefix followed by the
    // case's phrase.
    const std::string line = "The quarantine is not used: " + c.says;

    const ProcessResult clean =
        Timed("CLEAN.EXE", {"A:\\GAME.COM", "[EICAR]", "/EXT", "C:\\SIGS.NDB"});
    // Exit 1 together with GAME.COM still holding the test string shows Clean Up refused and moved
    // nothing.
    EXPECT_EQ(clean.exit_code, 1) << clean.out << clean.err;
    EXPECT_TRUE(Contains(clean.out, line)) << clean.out;
    EXPECT_EQ(ReadFile(drive_ / "GAME.COM"), TestString());
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));

    // The bridge's own commands report the refusal on standard error, not on standard output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--list"}, std::vector<std::string>{"--restore", "1"}}) {
      const ProcessResult own = Timed("korvane-clamav", args);
      EXPECT_EQ(own.exit_code, 1) << args[0] << own.out << own.err;
      EXPECT_TRUE(Contains(own.err, line)) << args[0] << own.err;
    }

    // The scan says so and still scans; it keeps nothing there.
    const ProcessResult scan = Timed("SCAN.EXE", {"A:", "/EXT", "C:\\SIGS.NDB"});
    EXPECT_EQ(scan.exit_code, 1) << scan.out << scan.err;
    EXPECT_TRUE(Contains(scan.out, line)) << scan.out;
    // Both planted files, GAME.COM and my game.com, are still reported infected.
    EXPECT_TRUE(Contains(scan.out, "2 listed: 0 clean, 2 infected, 0 not scanned.")) << scan.out;
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  }
}

TEST_F(ClamAVQuarantineTrust, ASharedConfigurationLeavesEachUserAQuarantineInTheirDataFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the configuration to another user";
  // KORVANE.CFG belongs to another user: a folder beside it is not this user's.
  WriteFile(dir_ / "KORVANE.CFG", "");
  // With the configuration owned by another uid, the folder beside it is not used and the
  // quarantine moves under XDG_DATA_HOME.
  ASSERT_EQ(chown((dir_ / "KORVANE.CFG").c_str(), 65534, 65534), 0);
  WriteFile(drive_ / "GAME.COM", TestString());
  TempDir data;
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (data / "share")};
  const ProcessResult clean =
      Bridge("CLEAN.EXE", {"A:\\GAME.COM", "[EICAR]", "/EXT", "C:\\SIGS.NDB"}, env);
  EXPECT_EQ(clean.exit_code, 0) << clean.out << clean.err;
  const std::string own = data / "share/korvane/QUARANT";
  EXPECT_TRUE(Contains(clean.out, "1 file moved to quarantine in " + own)) << clean.out;
  // The first quarantined file takes the name QUA00001.
  EXPECT_EQ(ReadFile(own + "/QUA00001"), TestString());
  EXPECT_FALSE(fs::exists(Quarantine()));
  for (const std::string& made : {data / "share", data / "share/korvane", own}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  // --list and --restore find the same records only when given the same XDG_DATA_HOME.
  EXPECT_TRUE(Contains(Bridge("korvane-clamav", {"--list"}, env).out, drive_ / "GAME.COM"));
  EXPECT_EQ(Bridge("korvane-clamav", {"--restore", "1"}, env).exit_code, 0);
  EXPECT_EQ(ReadFile(drive_ / "GAME.COM"), TestString());
}

TEST_F(ClamAVQuarantineTrust, ARecordRestoresOnlyAQuarantineNameAndNeverASetuidBit) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "GAME.COM", TestString());
  // A real Clean Up creates QUARANT/QUA00001 and its RECORDS; `kept` saves that file so it can be
  // put back at the end.
  ASSERT_EQ(Bridge("CLEAN.EXE", {"A:\\GAME.COM", "[EICAR]", "/EXT", "C:\\SIGS.NDB"}).exit_code, 0);
  const std::string kept = ReadFile(Quarantine() + "/RECORDS");
  // A file outside the quarantine that a forged name could reach.
  WriteFile(dir_ / "secret.txt", TestString());
  // Every forged record names this file as its original, so a refused case leaves it absent.
  const std::string back = drive_ / "BACK.COM";
  const struct {
    std::string name;
    std::string mode;
    bool restored;
  } cases[] = {
      {"../secret.txt", "644", false},
      {dir_ / "secret.txt", "644", false},
      {"QUA1", "644", false},
      {"QUA000001", "644", false},  // below 100,000 the name has five digits
      {"QUA00001/", "644", false},
      {"QUA00001", "4755", true},
      {"QUA00001", "7777", true},
      {"QUA100000", "2755", true},  // past 99,999 the name grows
  };
  // Accepted names are QUA plus exactly five digits, or more digits only from 100,000 up; relative
  // escapes, absolute paths and a trailing slash are refused as damage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.mode);
    fs::remove(back);
    // Renames the real file so the name QUA100000 resolves; after that case the file is moved back
    // under that name.
    if (c.name == "QUA100000") fs::rename(Quarantine() + "/QUA00001", Quarantine() + "/QUA100000");
    WriteFile(Quarantine() + "/RECORDS",
              RecordLine("2026-12-12T22:04:05Z", back, c.name, "EICAR", c.mode, kTestStringSha));
    const ProcessResult r = Bridge("korvane-clamav", {"--restore", "1"});
    EXPECT_EQ(r.exit_code, c.restored ? 0 : 1) << r.out << r.err;
    // Whatever the record names, the file outside the quarantine is never read into place or
    // changed.
    EXPECT_EQ(ReadFile(dir_ / "secret.txt"), TestString());
    if (!c.restored) {
      EXPECT_TRUE(Contains(r.err, "record 1 is damaged")) << r.err;
      EXPECT_FALSE(fs::exists(back));
      continue;
    }
    struct stat info {};
    ASSERT_EQ(stat(back.c_str(), &info), 0);
    // Example: "4755" parses in base 8 as 04755, and 04755 & 0777 = 0755; the restored file's
    // st_mode & 07777 must equal 0755, so setuid, setgid and sticky bits are dropped.
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(std::stoul(c.mode, nullptr, 8) & 0777));
    // Back in quarantine for the next case.
    fs::rename(back, Quarantine() + "/" + c.name);
    // Clearing RESTORED, where restored numbers are kept, lets the next case restore record 1
    // again.
    fs::remove(Quarantine() + "/RESTORED");
  }
  WriteFile(Quarantine() + "/RECORDS", kept);
}

TEST_F(ClamAVQuarantineTrust, TheListShowsNoByteOfARecordRaw) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  fs::create_directory(Quarantine());
  fs::permissions(Quarantine(), fs::perms::owner_all);
  // An OSC sequence that sets a terminal's title, and a CSI sequence that clears the screen.
  const std::string title = "\x1b]0;owned\x07";
  const std::string clear = "\x1b[2J";
  // The third record holds the two-character text "\x1B" literally, with no control byte, so it
  // may be listed as written.
  WriteFile(Quarantine() + "/RECORDS",
            RecordLine(title, "/A.COM", "QUA00001", "EICAR", "644", kTestStringSha) +
                RecordLine("2026-12-12T22:04:05Z", "/B.COM", "QUA00002", "ID" + title + clear,
                           "644", kTestStringSha) +
                RecordLine("2026-12-12T22:04:05Z", "/C\\x1B]0;x\\x07.COM", "QUA00003", "EICAR",
                           "644", kTestStringSha));
  const ProcessResult list = Bridge("korvane-clamav", {"--list"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  // One line about the quarantine plus one per record; escapes must not split or merge lines.
  EXPECT_EQ(SplitLines(list.out).size(), 4u) << list.out;  // the quarantine's line and three
  // No byte below 32 other than the newline may reach the output.
  for (const char c : list.out) EXPECT_FALSE(c != '\n' && static_cast<unsigned char>(c) < 32);
  // In the listed time field, each control byte of the title sequence stands as '?'.
  EXPECT_TRUE(Contains(list.out, "?)0;owned?")) << list.out;
}

TEST_F(ClamAVQuarantineTrust, TheQuarantineReachedThroughALinkIsNeverScannedNorTakenFrom) {
  // KORVANE.CFG is found along PATH through a linked folder; drive A: is the real one.
  WriteFile(drive_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "GAME.COM", TestString());
  TempDir links;
  // PATH finds KORVANE.CFG through links/config, so the bridge reaches drive_/QUARANT by a path
  // that is not the drive's own.
  fs::create_directory_symlink(drive_.path(), links / "config");
  const std::vector<std::string> env = {"PATH=" + (links / "config") + ":/usr/bin:/bin"};
  // The signatures are copied onto the drive so /EXT can name them as A:\SIGS.NDB.
  fs::copy_file(dir_ / "SIGS.NDB", drive_ / "SIGS.NDB");
  ProcessResult r = Bridge("CLEAN.EXE", {"A:\\GAME.COM", "[EICAR]", "/EXT", "A:\\SIGS.NDB"}, env);
  ASSERT_EQ(ReadFile(drive_ / "QUARANT/QUA00001"), TestString()) << r.out << r.err;

  r = Bridge("SCAN.EXE", {"A:", "/SUB", "/A", "/EXT", "A:\\SIGS.NDB"}, env);
  EXPECT_FALSE(Contains(r.out, "QUARANT")) << r.out;
  // GAME.COM is gone, so the two clean files are KORVANE.CFG and SIGS.NDB, and QUARANT is skipped
  // even though it was reached through the link.
  EXPECT_TRUE(Contains(r.out, "2 listed: 2 clean, 0 infected, 0 not scanned.")) << r.out;
  r = Bridge("CLEAN.EXE", {"A:", "[EICAR]", "/A", "/EXT", "A:\\SIGS.NDB"}, env);
  // A second Clean Up must not take the quarantined copy back out, so no QUA00002 appears.
  EXPECT_TRUE(Contains(r.out, "No file holding [EICAR] was found")) << r.out;
  EXPECT_EQ(ReadFile(drive_ / "QUARANT/QUA00001"), TestString());
  EXPECT_FALSE(fs::exists(drive_ / "QUARANT/QUA00002"));
}

}  // namespace
}  // namespace korvane::test
