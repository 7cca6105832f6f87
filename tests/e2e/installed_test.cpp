// Korvane installed like a Linux program: the shell finds the ClamAV bridge in
// libexec/korvane beside its bin folder, --data-home works in the user's data
// folder, and the programs answer --help and --version.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// The installed layout: <prefix>/bin/korvane (a copy: the shell looks beside its
// real file) and <prefix>/libexec/korvane with the bridge under its three names.
class Installed : public ::testing::Test {
 protected:
  Installed() {
    const std::string programs = root_ / "prefix/libexec/korvane";
    fs::create_directories(programs);
    fs::create_directories(root_ / "prefix/bin");
    fs::copy_file(BinPath("korvane"), root_ / "prefix/bin/korvane");
    fs::copy_file(BinPath("korvane-clamav"), programs + "/korvane-clamav");
    for (const char* name : {"SCAN.EXE", "NETSCAN.EXE", "CLEAN.EXE"}) {
      fs::create_symlink("korvane-clamav", programs + "/" + name);
    }
    fs::create_symlink("../libexec/korvane/korvane-clamav",
                       root_ / "prefix/bin/korvane-quarantine");
    for (const char* folder : {"db", "empty", "home", "data"}) {
      fs::create_directories(root_ / folder);
    }
    WriteFile(root_ / "db/test.ndb", TestStringSignature());
    WriteFile(root_ / "home/GAME.COM", TestString());
  }

  // F1 and `answer` to its Clean Up question.
  ProcessResult Shell(const std::string& dir, std::vector<std::string> args,
                      const std::string& program = "", const std::string& answer = "n") {
    WriteFile(root_ / "keys.txt",
              "wait 6s\nkey F1\nkey " + answer + "\ntext " + (root_ / "window.txt") + "\n");
    args.insert(args.begin(), {"--headless", "--keys", root_ / "keys.txt"});
    return RunProcess(program.empty() ? root_ / "prefix/bin/korvane" : program, args, dir, Env());
  }
  // The user's environment, the installed bin folder on PATH.
  std::vector<std::string> Env() const {
    return {"PATH=" + (root_ / "prefix/bin") + ":/usr/bin:/bin",
            "KORVANE_CLAMAV_DATABASE=" + (root_ / "db"), "HOME=" + (root_ / "home"),
            "XDG_DATA_HOME=" + (root_ / "data")};
  }

  TempDir root_;
};

TEST_F(Installed, StartedFromAnEmptyFolderTheShellScansWithTheBridge) {
  const ProcessResult r = Shell(root_ / "empty", {"--drive", "A=" + (root_ / "home")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::exists(root_ / "empty/KORVANE.CFG"));
  const std::string window = ReadFile(root_ / "window.txt");
  EXPECT_NE(window.find("Korvane ClamAV bridge"), std::string::npos) << window;
  EXPECT_NE(window.find("A:\\GAME.COM  infected"), std::string::npos) << window;
}

TEST_F(Installed, TheBuildTreeHasTheSameLayout) {
  // build/bin/korvane itself, with build/libexec/korvane beside its folder.
  const ProcessResult r =
      Shell(root_ / "empty", {"--drive", "A=" + (root_ / "home")}, BinPath("korvane"));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string window = ReadFile(root_ / "window.txt");
  EXPECT_NE(window.find("Korvane ClamAV bridge"), std::string::npos) << window;
  EXPECT_NE(window.find("A:\\GAME.COM  infected"), std::string::npos) << window;
}

TEST_F(Installed, FromTheDesktopTheShellWorksInTheDataFolderAndF1ScansTheHomeFolder) {
  const ProcessResult r = Shell(root_ / "home", {"--data-home"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::exists(root_ / "data/korvane/KORVANE.CFG"));
  EXPECT_FALSE(fs::exists(root_ / "home/KORVANE.CFG"));
  const std::string window = ReadFile(root_ / "window.txt");
  EXPECT_NE(window.find("A:\\GAME.COM  infected"), std::string::npos) << window;

  // A start folder with its own configuration keeps working there.
  fs::rename(root_ / "data/korvane/KORVANE.CFG", root_ / "empty/korvane.cfg");
  EXPECT_EQ(Shell(root_ / "empty", {"--data-home"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(root_ / "data/korvane/KORVANE.CFG"));
}

// What Clean Up took from the home is listed and put back from the home folder by a
// command on PATH, which says which quarantine it read: the data folder's, as no
// KORVANE.CFG is there or along PATH. Under that name the bridge never scans.
TEST_F(Installed, KorvaneQuarantineFromTheHomeFolderListsAndRestoresTheDataFoldersQuarantine) {
  ASSERT_EQ(Shell(root_ / "home", {"--data-home"}, "", "y").exit_code, 0);
  ASSERT_FALSE(fs::exists(root_ / "home/GAME.COM"));
  const std::string quarantine = root_ / "data/korvane/QUARANT";
  const std::string command = "korvane-quarantine";  // found along PATH, as a user types it
  const ProcessResult list = RunProcess("/usr/bin/env", {command, "--list"}, root_ / "home", Env());
  EXPECT_EQ(list.exit_code, 0) << list.err;
  const auto lines = SplitLines(list.out);
  ASSERT_EQ(lines.size(), 2u) << list.out;
  EXPECT_EQ(lines[0], "The quarantine in " + quarantine + ":");
  EXPECT_TRUE(lines[1].starts_with("1  ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("  [EICAR]  " + (root_ / "home/GAME.COM"))) << lines[1];

  for (const std::vector<std::string>& tail :
       {std::vector<std::string>{"A:"}, {"A:\\GAME.COM", "[EICAR]"}, {"C:", "/SUB", "/A"}}) {
    std::vector<std::string> args = {command};
    args.insert(args.end(), tail.begin(), tail.end());
    const ProcessResult r = RunProcess("/usr/bin/env", args, root_ / "home", Env());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("usage: korvane-quarantine --list")) << r.err;
  }

  const ProcessResult restore =
      RunProcess("/usr/bin/env", {command, "--restore", "1"}, root_ / "home", Env());
  EXPECT_EQ(restore.exit_code, 0) << restore.err;
  EXPECT_EQ(restore.out, "Restored " + (root_ / "home/GAME.COM") + " from the quarantine in " +
                             quarantine + "\n");
  EXPECT_EQ(ReadFile(root_ / "home/GAME.COM"), TestString());
}

TEST(InstalledPrograms, AnswerHelpAndVersionOnStandardOutput) {
  for (const char* program :
       {"korvane", "korvane-update", "korvane-clamav", "korvane-quarantine"}) {
    SCOPED_TRACE(program);
    const ProcessResult help = RunProcess(BinPath(program), {"--help"}, ".");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind("usage: " + std::string(program), 0), 0u) << help.out;
    const ProcessResult version = RunProcess(BinPath(program), {"--version"}, ".");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string(program) + " 3.0\n");
  }
}

// Every option a program's --help names ("--keys", "/AUTO=") is in its manual page.
TEST(InstalledPrograms, TheManualPagesNameEveryOptionOfTheirHelp) {
  const std::regex option(R"((--[a-z][a-z-]*|/[A-Z][A-Z]+=?))");
  for (const char* program :
       {"korvane", "korvane-update", "korvane-clamav", "korvane-quarantine"}) {
    SCOPED_TRACE(program);
    // The page as text: roff's font changes gone, its escaped hyphens plain.
    std::string page = ReadFile(std::string(KORVANE_SOURCE_DIR) + "/docs/man/" + program + ".1");
    page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const std::string help = RunProcess(BinPath(program), {"--help"}, ".").out;
    int named = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
      ++named;
      const std::string name = it->str();
      EXPECT_TRUE(std::regex_search(page, std::regex(name + "(?![a-z-])")))
          << name << " is not in " << program << ".1";
    }
    EXPECT_GT(named, 0) << help;
  }
}

// Every variable the shell or the ClamAV bridge reads from the environment is in
// the shell's page, in its ENVIRONMENT section, which --help names.
TEST(InstalledPrograms, TheShellsPageNamesEveryVariableThatIsRead) {
  const std::string source = KORVANE_SOURCE_DIR;
  std::string page = ReadFile(source + "/docs/man/korvane.1");
  const auto section = page.find(".SH ENVIRONMENT");
  ASSERT_NE(section, std::string::npos);
  page = page.substr(section, page.find(".SH ", section + 1) - section);
  page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");  // font changes gone
  const std::string help = RunProcess(BinPath("korvane"), {"--help"}, ".").out;
  EXPECT_NE(help.find("korvane(1),\nsection ENVIRONMENT"), std::string::npos) << help;
  const std::regex read(R"re((?:getenv|GetEnv)\("([A-Z_]+)"\)|kMasterVariable = "([A-Z_]+)")re");
  int variables = 0;
  for (const char* folder : {"/src", "/outside/clamav", "/outside/common"}) {
    for (const auto& file : fs::recursive_directory_iterator(source + folder)) {
      const std::string text = ReadFile(file.path());
      for (std::sregex_iterator it(text.begin(), text.end(), read), end; it != end; ++it) {
        ++variables;
        const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        EXPECT_TRUE(std::regex_search(page, std::regex(R"(\b)" + name + R"(\b)")))
            << name << " (" << file.path() << ") is not in korvane.1's ENVIRONMENT";
      }
    }
  }
  EXPECT_GT(variables, 10);
}

TEST(InstalledPrograms, TheDesktopEntryIsValid) {
  const ProcessResult r =
      RunProcess("/usr/bin/desktop-file-validate",
                 {std::string(KORVANE_SOURCE_DIR) + "/dist/korvane.desktop"}, ".");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

}  // namespace
}  // namespace korvane::test
