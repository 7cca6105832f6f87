// The reference scanner and disinfector, run as the shell runs them: DOS paths in
// the command tail, drives mapped through KORVANE_DRIVES.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// The standard antivirus test string, put together here so that no source file
// holds it whole.
std::string TestString() {
  // The test string is assembled from three literals; the full string is 68 bytes, which is what
  // the 128-byte and 129-byte files below are sized against.
  std::string text = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  text += "EICAR-STANDARD-";
  return text + "ANTIVIRUS-TEST-FILE!$H+H*";
}

// Each test gets a fresh temporary folder mapped as drive C. Its files differ only in what
// surrounds the test string: CRLF, trailing spaces, an extra letter or a trailing end-of-file
// byte. A non-program extension and a subfolder are also present, so the scanner's size limit,
// extension filter and /SUB can each be checked.
class OutsideProgramsTest : public ::testing::Test {
 protected:
  OutsideProgramsTest() {
    fs::create_directories(drive_ / "GAMES");
    // Ends in CRLF and is reported in every run of C:, so the scanner does not need the string to
    // fill the file.
    WriteFile(drive_ / "ROOT.COM", TestString() + "\r\n");
    WriteFile(drive_ / "clean.exe", "MZ a program");
    WriteFile(drive_ / "notes.txt", TestString());
    // 68 + 60 = 128 bytes. The scan output below reports this file infected but the 129-byte
    // toolong.exe ok, which puts the scanner's limit at 128.
    WriteFile(drive_ / "full.exe", TestString() + std::string(60, ' '));  // 128 bytes
    WriteFile(drive_ / "toolong.exe", TestString() + std::string(61, ' '));
    WriteFile(drive_ / "more.sys", TestString() + "x");
    WriteFile(drive_ / "GAMES/PLAY.OVL", TestString() + "\x1a");
  }

  // The drive mapping is appended to whatever the caller passed, so a test can add PATH or
  // XDG_DATA_HOME. Z maps to the host's root.
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                    std::vector<std::string> env = {}) {
    env.push_back("KORVANE_DRIVES=C=" + drive_.path() + ";Z=/");
    return RunProcess(BinPath(program), args, drive_.path(), env);
  }

  // The paths the scanner reported, by the shell's rule: the line above each
  // "  Found" line, up to its first blank.
  static std::set<std::string> Reported(const std::string& out) {
    std::set<std::string> paths;
    std::istringstream lines(out);
    std::string above, line;
    while (std::getline(lines, line)) {
      // The path is the previous line cut at its first space, so a name with a space would be
      // truncated. The disinfector test below relies on the scanner never printing such names.
      if (line.find("  Found") != std::string::npos) {
        EXPECT_NE(line.find("[EICAR]"), std::string::npos) << line;
        // A " in " after the bracket would make the report read as something found inside another
        // file. Every report here must be a plain "[EICAR]" finding.
        EXPECT_EQ(line.find(" in ", line.find('[')), std::string::npos) << line;
        paths.insert(above.substr(0, above.find(' ')));
      }
      above = line;
    }
    return paths;
  }

  TempDir drive_;
};

TEST_F(OutsideProgramsTest, ScannerReportsFilesHoldingTheTestString) {
  const struct {
    std::vector<std::string> args;
    std::set<std::string> infected;
  } cases[] = {
      {{"C:"}, {"C:\\ROOT.COM", "C:\\full.exe"}},
      {{"C:", "/SUB", "/NOPAUSE"}, {"C:\\ROOT.COM", "C:\\full.exe", "C:\\GAMES\\PLAY.OVL"}},
      {{"C:", "/A"}, {"C:\\ROOT.COM", "C:\\full.exe", "C:\\notes.txt"}},
      {{"C:", "/E", ".TXT", ".DOC"}, {"C:\\ROOT.COM", "C:\\full.exe", "C:\\notes.txt"}},
      {{"c:\\games"}, {"C:\\GAMES\\PLAY.OVL"}},
      {{"C:\\NOTES.TXT"}, {"C:\\notes.txt"}},
  };
  // Without /A or /E, notes.txt is skipped. Without /SUB, GAMES is not entered. A lower-case
  // folder or file path selects just that folder or file, and is reported under the name as it is
  // on disk.
  for (const auto& c : cases) {
    const ProcessResult r = Run("korvane-scan", c.args);
    SCOPED_TRACE(r.out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(Reported(r.out), c.infected);
  }
}

TEST_F(OutsideProgramsTest, ScannerWritesItsReportAsDosText) {
  const std::string report = "C:\\KORVANE.\x7f\x7f\x7f";
  const ProcessResult r = Run("korvane-scan", {"C:", "/REPORT", report, "/NOPAUSE"});
  // Standard output lists every program file scanned, with LF endings: 5 files, because notes.txt
  // and the GAMES folder are not scanned. The report file keeps only the header, the infected
  // entries and the totals, with CRLF endings.
  EXPECT_EQ(r.out,
            "Korvane reference scanner\n"
            "Scanning C:\\\n"
            "C:\\ROOT.COM  infected\n"
            "  Found the standard antivirus test string [EICAR]\n"
            "C:\\clean.exe  ok\n"
            "C:\\full.exe  infected\n"
            "  Found the standard antivirus test string [EICAR]\n"
            "C:\\more.sys  ok\n"
            "C:\\toolong.exe  ok\n"
            "\n"
            "5 files scanned, 2 infected.\n");
  EXPECT_EQ(ReadFile(drive_ / "KORVANE.\x7f\x7f\x7f"),
            "Korvane reference scanner report\r\n"
            "Scanning C:\\\r\n"
            "C:\\ROOT.COM  infected\r\n"
            "  Found the standard antivirus test string [EICAR]\r\n"
            "C:\\full.exe  infected\r\n"
            "  Found the standard antivirus test string [EICAR]\r\n"
            "\r\n"
            "5 files scanned, 2 infected.\r\n");
}

TEST_F(OutsideProgramsTest, ScannerSaysWhatItCannotScan) {
  EXPECT_NE(Run("korvane-scan", {"Q:"}).out.find("Drive Q: is not available."), std::string::npos);
  EXPECT_NE(Run("korvane-scan", {"C:\\NONE"}).out.find("C:\\NONE does not exist."),
            std::string::npos);
}

TEST_F(OutsideProgramsTest, DisinfectorMovesInfectedFilesIntoQuarantineAndDeletesNothing) {
  WriteFile(drive_ / "korvane.cfg", "");
  fs::create_directories(drive_ / "QUARANT");
  WriteFile(drive_ / "QUARANT/ROOT.COM", "an earlier one");

  // The quarantine sits beside korvane.cfg in the drive's root. An earlier ROOT.COM already there
  // is kept, and the new one gets the ".1" suffix. The lower-case argument still finds ROOT.COM,
  // and the output uses its name as it is on disk.
  ProcessResult r = Run("korvane-clean", {"C:\\root.com", "[EICAR]", "/NOMEM"});
  EXPECT_NE(r.out.find("C:\\ROOT.COM moved to C:\\QUARANT\\ROOT.COM.1"), std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(drive_ / "ROOT.COM"));
  EXPECT_EQ(ReadFile(drive_ / "QUARANT/ROOT.COM"), "an earlier one");
  EXPECT_EQ(ReadFile(drive_ / "QUARANT/ROOT.COM.1"), TestString() + "\r\n");

  // A file that does not hold it, and a virus it does not know: nothing changes.
  r = Run("korvane-clean", {"C:\\CLEAN.EXE", "[EICAR]"});
  EXPECT_NE(r.out.find("does not hold [EICAR]"), std::string::npos) << r.out;
  r = Run("korvane-clean", {"C:\\full.exe", "[JERU]"});
  EXPECT_NE(r.out.find("[JERU] is not known"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(drive_ / "full.exe"));

  // A drive: every program file below it.
  r = Run("korvane-clean", {"C:", "[EICAR]", "/REPORT", "C:\\CLEAN.REP"});
  EXPECT_NE(r.out.find("2 files moved to quarantine."), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(drive_ / "QUARANT/full.exe"));
  EXPECT_TRUE(fs::exists(drive_ / "QUARANT/PLAY.OVL"));
  EXPECT_TRUE(fs::exists(drive_ / "notes.txt"));
  EXPECT_NE(ReadFile(drive_ / "CLEAN.REP").find("C:\\full.exe moved to C:\\QUARANT\\full.exe\r\n"),
            std::string::npos);
}

// The drive has no korvane.cfg in this test, so the disinfector walks PATH. It skips the missing
// first entry and puts QUARANT beside the file it finds.
TEST_F(OutsideProgramsTest, QuarantineIsBesideTheConfigurationFileFoundAlongPath) {
  TempDir config;
  WriteFile(config / "KORVANE.CFG", "");
  const ProcessResult r =
      Run("korvane-clean", {"C:\\ROOT.COM", "[EICAR]"}, {"PATH=/nowhere:" + config.path()});
  EXPECT_TRUE(fs::exists(config / "QUARANT/ROOT.COM")) << r.out;
}

TEST_F(OutsideProgramsTest, NamesTheShellCouldMisreadArePrintedAsAliasesTheDisinfectorTakes) {
  WriteFile(drive_ / "korvane.cfg", "");
  fs::create_directories(drive_ / "MY GAMES");
  const std::string long_name(70, 'L');
  const std::vector<std::string> infected = {"MY FILE.COM", "MY GAMES/A.COM", "x\x1b[2J.COM",
                                             "^C.COM", long_name + ".COM"};
  for (const auto& name : infected) WriteFile(drive_ / name, TestString());
  // A clean file whose name reads like a report of the file above it.
  WriteFile(drive_ / "B  Found [EICAR].COM", "MZ a program");
  ProcessResult r = Run("korvane-scan", {"C:", "/SUB"});
  const std::set<std::string> reported = Reported(r.out);
  // Every infected file once, each under a name with none of those characters.
  EXPECT_EQ(reported.size(), infected.size() + 3) << r.out;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("C:\\", 0) != 0) continue;  // a file's line: its name, then "  ok" or the like
    const std::string name = line.substr(0, line.rfind("  "));
    // Each printed name must be free of space, brackets, caret and ESC, and at most 64 characters.
    // The 74-character name must therefore be shortened too.
    EXPECT_EQ(name.find_first_of(" []^\x1b"), std::string::npos) << line;
    EXPECT_LE(name.size(), 64u) << line;
  }
  // The disinfector takes each name as the shell hands it on.
  for (const auto& path : reported) {
    r = Run("korvane-clean", {path, "[EICAR]", "/NOMEM"});
    EXPECT_NE(r.out.find("1 file moved to quarantine."), std::string::npos) << path << r.out;
  }
  for (const auto& name : infected) EXPECT_FALSE(fs::exists(drive_ / name)) << name;
  EXPECT_TRUE(fs::exists(drive_ / "B  Found [EICAR].COM"));
}

TEST_F(OutsideProgramsTest, QuarantineIsAFolderOfItsOwnOnly) {
  WriteFile(drive_ / "korvane.cfg", "");
  // Created for the owner alone.
  ProcessResult r = Run("korvane-clean", {"C:\\ROOT.COM", "[EICAR]"});
  // Only the owner's bits may be set on a quarantine the disinfector creates.
  EXPECT_EQ(fs::status(drive_ / "QUARANT").permissions() & fs::perms::all, fs::perms::owner_all);
  // A link in its place is refused, and nothing reaches where it points.
  fs::remove_all(drive_ / "QUARANT");
  TempDir elsewhere;
  fs::create_directory_symlink(elsewhere.path(), drive_ / "QUARANT");
  r = Run("korvane-clean", {"C:\\full.exe", "[EICAR]"});
  EXPECT_NE(r.out.find("was not moved"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("moved to C:"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(drive_ / "full.exe"));
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(OutsideProgramsTest, QuarantineOthersCouldWriteIsRefusedAndASharedOneIsTheUsersOwn) {
  // Files are handed to uid 65534 as another user, and chown needs root.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  WriteFile(drive_ / "korvane.cfg", "");
  TempDir data;
  const std::string quarantine = drive_ / "QUARANT";
  const struct {
    const char* name;
    bool shared_config;  // korvane.cfg belongs to another user
    mode_t folder_mode;  // 0: no QUARANT beside it
    uid_t folder_owner;
    std::string says;
  } cases[] = {
      {"a folder of another user", false, 0700, 65534,
       "C:\\ROOT.COM was not moved: the quarantine folder C:\\QUARANT belongs to another user"},
      {"a folder of mode 0777", false, 0777, 0,
       "C:\\ROOT.COM was not moved: the quarantine folder C:\\QUARANT can be written by other "
       "users"},
      {"a shared configuration", true, 0777, 65534, "1 file moved to quarantine."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(quarantine);
    fs::create_directory(quarantine);
    ASSERT_EQ(chmod(quarantine.c_str(), c.folder_mode), 0);
    ASSERT_EQ(chown(quarantine.c_str(), c.folder_owner, c.folder_owner), 0);
    // When korvane.cfg belongs to another user, the folder beside it is ignored whatever its mode
    // and owner. The file instead goes to the quarantine under XDG_DATA_HOME.
    ASSERT_EQ(chown((drive_ / "korvane.cfg").c_str(), c.shared_config ? 65534 : 0, 0), 0);
    const ProcessResult r =
        Run("korvane-clean", {"C:\\ROOT.COM", "[EICAR]"}, {"XDG_DATA_HOME=" + data.path()});
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // In every case nothing lands in the folder beside the configuration. Only the shared case
    // moves ROOT.COM, and then to the data folder.
    EXPECT_TRUE(fs::is_empty(quarantine));
    EXPECT_EQ(fs::exists(drive_ / "ROOT.COM"), !c.shared_config);
    EXPECT_EQ(fs::exists(data / "korvane/QUARANT/ROOT.COM"), c.shared_config);
  }
}

TEST_F(OutsideProgramsTest, TestProgramTakesSettingsForItsNameAndItsRun) {
  // The test program reads its settings by the name it is started under, here CLEAN.EXE through a
  // symlink.
  fs::create_symlink(BinPath("korvane-testprog"), drive_ / "CLEAN.EXE");
  WriteFile(drive_ / "all", "every run\r\n");
  WriteFile(drive_ / "second", "^C\r\n");
  const std::vector<std::string> env = {"KORVANE_TESTPROG_LOG=" + (drive_ / "log"),
                                        "KORVANE_TESTPROG_OUTPUT=" + (drive_ / "all"),
                                        "KORVANE_TESTPROG_OUTPUT_CLEAN_2=" + (drive_ / "second")};
  std::string outputs;
  for (int run = 0; run < 3; ++run) {
    outputs +=
        RunProcess(drive_ / "CLEAN.EXE", {"C:\\X.EXE", "[EICAR]", "/NOMEM"}, drive_.path(), env)
            .out;
  }
  // KORVANE_TESTPROG_OUTPUT is printed on every run, except the second, where the variable for
  // CLEAN.EXE's second run replaces it. Every run is logged as its name and arguments joined by
  // "|".
  EXPECT_EQ(outputs, "every run\r\n^C\r\nevery run\r\n");
  EXPECT_EQ(ReadFile(drive_ / "log"),
            "CLEAN.EXE|C:\\X.EXE|[EICAR]|/NOMEM\n"
            "CLEAN.EXE|C:\\X.EXE|[EICAR]|/NOMEM\n"
            "CLEAN.EXE|C:\\X.EXE|[EICAR]|/NOMEM\n");
}

}  // namespace
}  // namespace korvane::test
