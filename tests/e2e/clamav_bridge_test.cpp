// The ClamAV bridge: run by hand and as the shell's scanner and disinfector, with
// a signature file written here. The test string is put together from pieces so
// that no file of the repository holds it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "e2e/clamav_bridge_fixture.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

TEST_F(ClamAVBridge, TheShellScansWithClamAVAndQuarantinesExactlyTheInfectedFiles) {
  const std::string forged = "notes\nGAME.COM: Eicar-Signature FOUND\nx.com";
  WriteFile(drive_ / "GAME.COM", TestString() + "\r\n");
  WriteFile(drive_ / "GAMES/my game.exe", TestString());
  WriteFile(drive_ / "README.TXT", "Nothing to see here.\r\n");
  WriteFile(drive_ / "EDITOR.EXE", "MZ a harmless program");
  WriteFile(drive_ / forged, "a clean file with a forged report in its name");
  // Without a line end: the engine's line for it starts with another file's name.
  const std::string forged_on_one_line = "GAME.COM: Korvane.Test.Eicar FOUND";
  WriteFile(drive_ / forged_on_one_line, "clean as well");
  WriteFile(dir_ / "inner.com", TestString());
  ASSERT_EQ(
      RunProcess("/usr/bin/tar", {"cf", drive_ / "GAMES/BUNDLE.TAR", "inner.com"}, dir_.path())
          .exit_code,
      0);
  fs::remove(dir_ / "inner.com");

  const std::vector<std::string> shell_args = {
      "--headless",          "--keys",  "keys.txt",          "--clock",
      "2026-12-10T21:05:00", "--drive", "A=" + drive_.path()};
  ASSERT_NO_FATAL_FAILURE(ConfigureShell(shell_args));

  // A key the main menu passes over, taken once the scan and the Clean Up are over.
  WriteFile(dir_ / "keys.txt", "key F10\ntext window.txt\n");
  std::vector<std::string> args = shell_args;
  args.push_back("/AUTO=A");
  const ProcessResult r = RunProcess(BinPath("korvane"), args, dir_.path(), Env());
  // An unattended run that saw infected files says so, cleaned or not.
  EXPECT_EQ(r.exit_code, 4) << r.err;

  const std::string scan_report = ReadFile(dir_ / "SCAN.REP");
  SCOPED_TRACE(scan_report);
  EXPECT_EQ(Count(scan_report, "  Found"), 3u);
  EXPECT_EQ(Count(scan_report, "[EICAR]"), 3u);
  EXPECT_NE(scan_report.find("Loading the signatures"), std::string::npos);
  // One disinfector run per queued file, each by the name the scanner printed.
  const std::string clean_report = ReadFile(dir_ / "CLEAN.REP");
  SCOPED_TRACE(clean_report);
  EXPECT_EQ(Count(clean_report, "Looking for [EICAR] in "), 3u);
  EXPECT_NE(clean_report.find("Looking for [EICAR] in A:\\GAME.COM"), std::string::npos);
  EXPECT_NE(clean_report.find("Looking for [EICAR] in A:\\GAMES\\BUNDLE.TAR"), std::string::npos);
  EXPECT_TRUE(std::regex_search(clean_report, std::regex(R"(in A:\\\?KV[0-9A-F]{8}\r\n)")));

  EXPECT_EQ(QuarantinedPaths(),
            (std::vector<std::string>{drive_ / "GAME.COM", drive_ / "GAMES/BUNDLE.TAR",
                                      drive_ / "GAMES/my game.exe"}));
  EXPECT_EQ(ReadFile(drive_ / "README.TXT"), "Nothing to see here.\r\n");
  EXPECT_EQ(ReadFile(drive_ / "EDITOR.EXE"), "MZ a harmless program");
  EXPECT_TRUE(fs::exists(drive_ / forged));
  EXPECT_TRUE(fs::exists(drive_ / forged_on_one_line));
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "QUARANT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // The file with a blank in its name comes back byte for byte, with its mode.
  const auto records = Records();
  const auto blank = std::find_if(records.begin(), records.end(), [](const std::string& line) {
    return line.find("my game.exe") != std::string::npos;
  });
  ASSERT_NE(blank, records.end());
  // Its record ends with the SHA-256 of the 68 bytes.
  EXPECT_EQ(blank->substr(blank->size() - 65),
            "\t275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f");
  const std::string number = std::to_string(blank - records.begin() + 1);
  const ProcessResult restored =
      RunProcess(BinPath("korvane-clamav"), {"--restore", number}, dir_.path(), Env());
  EXPECT_EQ(restored.exit_code, 0) << restored.out;
  EXPECT_EQ(ReadFile(drive_ / "GAMES/my game.exe"), TestString());
  ASSERT_EQ(stat((drive_ / "GAMES/my game.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_NE(RunProcess(BinPath("korvane-clamav"), {"--restore", number}, dir_.path(), Env())
                .err.find("no longer in quarantine"),
            std::string::npos);
}

TEST_F(ClamAVBridge, TheDisinfectorTakesOnlyFilesOfItsIdentifierAndRestoreNeverReplaces) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  WriteFile(drive_ / "GAME.COM", TestString());
  WriteFile(drive_ / "GAMES/TOOL.EXE", kOtherContent);
  // The scanner names the second family by an identifier of its own.
  const ProcessResult scan = Bridge("SCAN.EXE", {"A:", "/SUB", "/EXT", "C:\\SIGS.NDB"});
  std::smatch id;
  ASSERT_TRUE(std::regex_search(scan.out, id, std::regex(R"(\[(SAMPL-[0-9A-F]{4})\])")))
      << scan.out;
  EXPECT_NE(scan.out.find("A:\\GAMES\\TOOL.EXE  infected\n  Found Win.Trojan.Sample-1234-0"),
            std::string::npos);

  // The disinfector uses the signature file the scan used.
  ProcessResult clean = Bridge("CLEAN.EXE", {"A:", "[" + id[1].str() + "]", "/NOMEM"});
  EXPECT_EQ(clean.exit_code, 0) << clean.out;
  EXPECT_EQ(QuarantinedPaths(), std::vector<std::string>{drive_ / "GAMES/TOOL.EXE"});
  EXPECT_TRUE(fs::exists(drive_ / "GAME.COM"));
  clean = Bridge("CLEAN.EXE", {"A:", "[JERU]"});
  EXPECT_NE(clean.out.find("No file holding [JERU] was found"), std::string::npos) << clean.out;

  // The quarantined file is read-only; a file in its old place is never replaced.
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "QUARANT/QUA00001").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0400u);
  WriteFile(drive_ / "GAMES/TOOL.EXE", "a new file");
  const ProcessResult restore = Bridge("korvane-clamav", {"--restore", "1"});
  EXPECT_NE(restore.exit_code, 0);
  EXPECT_EQ(ReadFile(drive_ / "GAMES/TOOL.EXE"), "a new file");
}

TEST_F(ClamAVBridge, NamesThatAreNoSafeWordAreAliasesTheDisinfectorMapsBack) {
  WriteFile(dir_ / "KORVANE.CFG", "");
  const std::string deep = "GAMES/" + std::string(60, 'L') + ".COM";  // more than 64 with A:
  const std::vector<std::string> names = {deep, "GAMES/caret^C.com", "GAMES/br[1].com",
                                          "GAMES/back\\slash.com", "GAMES/tab\tname.com"};
  for (const auto& name : names) WriteFile(drive_ / name, TestString());
  const ProcessResult scan = Bridge("SCAN.EXE", {"A:", "/SUB", "/EXT", "C:\\SIGS.NDB"});
  EXPECT_EQ(Count(scan.out, "  Found"), names.size()) << scan.out;
  EXPECT_EQ(Count(scan.out, "^C"), 0u) << scan.out;
  const std::regex alias(R"((A:\\\?KV[0-9A-F]{8})  infected)");
  std::vector<std::string> aliases;
  for (std::sregex_iterator it(scan.out.begin(), scan.out.end(), alias), end; it != end; ++it) {
    aliases.push_back((*it)[1]);
  }
  ASSERT_EQ(aliases.size(), names.size()) << scan.out;
  for (const auto& a : aliases) {
    const ProcessResult clean = Bridge("CLEAN.EXE", {a, "[EICAR]", "/NOMEM"});
    EXPECT_NE(clean.out.find(a + " moved to quarantine"), std::string::npos) << clean.out;
  }
  // The records keep each original path whole, a tab or backslash written as \xHH.
  std::vector<std::string> expected = {
      drive_ / deep, drive_ / "GAMES/caret^C.com", drive_ / "GAMES/br[1].com",
      drive_ / "GAMES/back\\x5Cslash.com", drive_ / "GAMES/tab\\x09name.com"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(QuarantinedPaths(), expected);
  for (const auto& name : names) EXPECT_FALSE(fs::exists(drive_ / name)) << name;
  // An alias no scan gave changes nothing, and is named plainly.
  EXPECT_NE(
      Bridge("CLEAN.EXE", {"A:\\?KV0000^C[]", "[EICAR]"}).out.find("A:\\?KV0000?C() is no name"),
      std::string::npos);
}

TEST_F(ClamAVBridge, SaysPlainlyWhatTheUserCanDo) {
  WriteFile(drive_ / "GAME.COM", TestString());
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string says;
  } cases[] = {
      {{"A:"}, {"PATH=/nonexistent"}, "clamscan was not found: install the clamav package."},
      {{"A:"}, {}, "There is no signature database: run freshclam, or name a data file."},
      {{"A:", "/EXT", "C:\\NONE.NDB"}, {}, "The data file C:\\NONE.NDB does not exist."},
      {{"A:", "/EXT", "C:\\LOOP.NDB"}, {}, "The data file C:\\LOOP.NDB cannot be used: "},
      {{"Q:"}, {}, "Drive Q: is not available."},
      {{"A:", "/M", "/AV", "/NOPAUSE", "/MANY", "/EXT", "C:\\SIGS.NDB"},
       {},
       "No meaning on Linux, ignored: /M /MANY /AV\n"},
  };
  fs::create_symlink("LOOP.NDB", dir_ / "LOOP.NDB");
  for (const auto& c : cases) {
    const ProcessResult r = Bridge("SCAN.EXE", c.args, c.env);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  // A database older than a week is used, with a warning.
  WriteFile(dir_ / "db/old.ndb", TestStringSignature());
  const utimbuf old{0, 1000000000};
  utime((dir_ / "db/old.ndb").c_str(), &old);
  const ProcessResult r = Bridge("SCAN.EXE", {"A:", "/A"});
  EXPECT_NE(r.out.find("Warning: the signature database is "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[EICAR]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace korvane::test
