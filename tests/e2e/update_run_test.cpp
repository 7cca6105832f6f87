// The update utility run headless and in its batch form: a conversion with an
// import checked byte for byte, the shell starting on the file it wrote, the
// backup copy, links (also under kills at random moments), long folders, files that are no
// catalogue, a missing catalogue, the break chord, the run-time error report and the exit statuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "support/process.h"

namespace korvane::test {
namespace {

// A short string field of `capacity` characters: length byte, text, zeros.
std::string Str(const std::string& text, std::size_t capacity) {
  std::string s(1, static_cast<char>(text.size()));
  s += text;
  s.resize(capacity + 1, '\0');
  return s;
}

std::string Config250() {
  std::string r = "KV-02.50" + Str("C:\\AV\\", 40) + Str(".OVL", 40) + Str("REP.TXT", 40) +
                  Str("", 40) + Str(".OVX", 40) + Str("NUL", 40) + Str("CD", 26) + Str("C", 2) +
                  Str("\x05\x06", 22) + Str("SCAN.EXE", 12) + Str("CLEAN.EXE", 12);
  r += std::string("\x10\x00\x05\x00\x19\x00\x01", 7);  // colour 16, saver 5, virus 25, locked
  for (char b = 1; b <= 15; ++b) r += b;                // scan switches and automatic Clean Up
  r += std::string("\x01\x00\x01\x00\x01\x01", 6);
  return r;
}

const char kCatalogue[] =
    "Scanner virus list\r\n"
    "             V V V\r\n"
    "Name                       Disinfector Characteristics     Size       Damage\r\n"
    "Zeta [ZET]                 CLEAN-UP    X X                 100        B P\r\n"
    "Alpha (old) [ALP]          clean-up    . X . X             N/A        dlo\r\n"
    "  a continuation line\r\n"
    "Stoned [STONED]            CLEAN-UP    X                   440        B\r\n"
    "*Gone [GON]                CLEAN-UP    X                   1          B\r\n"
    "Other [OTH]                SCAN        X                   1          B\r\n"
    "Total: 5 viruses\r\n"
    "Late [LAT]                 CLEAN-UP    X                   1          B\r\n";

std::string Record(const std::string& name, const std::string& id, const std::string& dis,
                   const std::string& size, std::uint16_t chars, char damage) {
  return Str(name, 24) + Str(id, 12) + Str(dis, 12) + Str(size, 12) +
         static_cast<char>(chars & 0xFF) + static_cast<char>(chars >> 8) + damage;
}

ProcessResult Update(const TempDir& dir, const std::string& script,
                     std::vector<std::string> args = {}) {
  WriteFile(dir / "keys.txt", script);
  args.insert(args.begin(),
              {"PATH=/nonexistent", BinPath("korvane-update"), "--headless", "--keys", "keys.txt"});
  ProcessResult r = RunProcess("/usr/bin/env", args, dir.path());
  r.out.erase(std::remove(r.out.begin(), r.out.end(), '\r'), r.out.end());
  return r;
}

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    rows.push_back(text.substr(start, nl - start));
  }
  return rows;
}

TEST(UpdateRun, ConvertsAnOldFileImportsTheCatalogueAndTheShellStartsOnIt) {
  TempDir dir;
  const std::string old_file = Config250() + std::string(3 * 67, 'x');
  WriteFile(dir / "KORVANE.CFG", old_file);
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  const auto r = Update(dir, "key Enter\nwait 1m\ntext screen.txt\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");

  const std::string file = ReadFile(dir / "KORVANE.CFG");
  ASSERT_EQ(file.size(), 405u + 32 * 67);
  std::string header = "KV-03.00" + old_file.substr(8, 273) + Str("", 26) + Str("C", 2) +
                       std::string(2, '\0') + Str("\x05\x06", 22) + Str("SCAN.EXE", 12) +
                       Str("NETSCAN.EXE", 12) + Str("CLEAN.EXE", 12) +
                       std::string("\x10\x00\x05\x00\x19\x00\x01", 7);
  // Switches 1-7, two new ones, the old 8-14, automatic Clean Up from the old 15th.
  header += std::string("\x01\x02\x03\x04\x05\x06\x07\x00\x00\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 17);
  header += std::string("\x01\x00\x01\x00\x01\x01", 6);
  EXPECT_EQ(file.substr(0, 405), header);
  EXPECT_EQ(file.substr(405 + 22 * 67, 67),
            Record("Stoned", "[STONED]", "CLEAN-UP", "N/A", 0x284, 0x19));
  // Imported behind the 30, in byte order; the remark is gone, marks taken in order.
  EXPECT_EQ(file.substr(405 + 30 * 67, 67),
            Record("Alpha", "[ALP]", "CLEAN-UP", "N/A", 0x0A, 0x1A));
  EXPECT_EQ(file.substr(405 + 31 * 67, 67), Record("Zeta", "[ZET]", "CLEAN-UP", "100", 0x03, 0x21));
  EXPECT_FALSE(ReadFile(dir / "KORVANE.$$$").size() > 0);

  const auto rows = Rows(ReadFile(dir / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[12].find("Reading In Korvane Configuration File . . .  DONE"), std::string::npos);
  // The side panel lists the imported names as they are read.
  EXPECT_NE(rows[12].find("Zeta"), std::string::npos);
  EXPECT_NE(rows[13].find("Alpha"), std::string::npos);
  EXPECT_NE(rows[14].find("Reading In Virus List . . .  DONE"), std::string::npos);
  EXPECT_NE(rows[16].find("Writing New Virus List . . .  DONE"), std::string::npos);
  EXPECT_NE(rows[18].find("Virus List Successfully Updated!"), std::string::npos);

  const auto shell = RunProcess(
      "/usr/bin/env", {"PATH=/nonexistent", BinPath("korvane"), "--headless"}, dir.path());
  EXPECT_EQ(shell.out, "Reading Configuration File . . .\r\n");
}

ProcessResult Batch(const TempDir& dir, std::vector<std::string> args = {}) {
  args.insert(args.begin(), {"PATH=/nonexistent", BinPath("korvane-update"), "--batch"});
  return RunProcess("/usr/bin/env", args, dir.path());
}

namespace fs = std::filesystem;

TEST(UpdateRun, TheBatchFormWritesWhatTheMenuWritesAndKeepsTheOldFile) {
  TempDir menu_dir;
  TempDir batch_dir;
  for (const TempDir* d : {&menu_dir, &batch_dir}) {
    WriteFile(*d / "KORVANE.CFG", Config250());
    WriteFile(*d / "VIRLIST.TXT", kCatalogue);
  }
  ASSERT_EQ(Update(menu_dir, "key Enter\nwait 1m\nkey Enter\n").exit_code, 0);
  const auto r = Batch(batch_dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Reading In Korvane Configuration File . . .  DONE\n"
            "Reading In Virus List . . .  DONE\n"
            "Writing New Virus List . . .  DONE\n"
            "Virus List Successfully Updated!\n"
            "Old Configuration File Kept As KORVANE.BAK\n");
  EXPECT_EQ(ReadFile(batch_dir / "KORVANE.CFG"), ReadFile(menu_dir / "KORVANE.CFG"));
  EXPECT_EQ(ReadFile(batch_dir / "KORVANE.CFG").size(), 405u + 32 * 67);
  // The old file, password and all, for its owner alone.
  for (const TempDir* d : {&menu_dir, &batch_dir}) {
    EXPECT_EQ(ReadFile(*d / "KORVANE.BAK"), Config250());
    EXPECT_EQ(fs::status(*d / "KORVANE.BAK").permissions(), fs::perms(0600));
    EXPECT_FALSE(fs::exists(*d / "KORVANE.$$$"));
  }
  // A second run replaces the backup copy with the file the first one wrote.
  const std::string first = ReadFile(batch_dir / "KORVANE.CFG");
  ASSERT_EQ(Batch(batch_dir, {"--all", "--extinct"}).exit_code, 0);
  EXPECT_EQ(ReadFile(batch_dir / "KORVANE.BAK"), first);
  EXPECT_EQ(ReadFile(batch_dir / "KORVANE.CFG").size(), 405u + 34 * 67);
}

TEST(UpdateRun, AFileThatIsNoCatalogueLeavesTheConfigurationAlone) {
  for (const char* list : {"", "<html><body>Zeta [ZET] CLEAN-UP</body></html>\n"}) {
    TempDir dir;
    WriteFile(dir / "KORVANE.CFG", Config250());
    WriteFile(dir / "VIRLIST.TXT", list);
    const auto r = Batch(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "Reading In Korvane Configuration File . . .  DONE\nReading In Virus List . . .\n");
    // Named as the user knows it: a file found is named by its host path.
    EXPECT_EQ(r.err, "ERROR : " + (dir / "VIRLIST.TXT") +
                         " is not a virus list: it has no \"V V V\" line.\n");
    EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
    EXPECT_FALSE(fs::exists(dir / "KORVANE.BAK"));
    EXPECT_FALSE(fs::exists(dir / "KORVANE.$$$"));
  }
  // The menu says so too, and leaves through "Return to DOS" with status 0.
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  WriteFile(dir / "VIRLIST.TXT", "<html></html>");
  const auto r = Update(dir, "key Enter\nwait 1m\ntext screen.txt\nkey Down\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  const auto rows = Rows(ReadFile(dir / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[15].find("ERROR : C:\\VIRLIST.TXT is not a virus list"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
}

TEST(UpdateRun, ACatalogueWithoutAReadableEntryIsRefusedLikeOneWithoutItsHeader) {
  const std::string head = "Scanner virus list\r\n  V V V\r\nName  Disinfector\r\n";
  const std::vector<std::pair<const char*, std::string>> unreadable = {
      {"nothing behind the header", head},
      {"entries indented", head + "  Zeta [ZET]               CLEAN-UP    X  100  B\r\n"},
      {"no identifiers", head + "Zeta                       CLEAN-UP    X  100  B\r\n"},
      {"the identifier past column 27",
       head + "Zeta, a virus of many names [ZET] CLEAN-UP X 100 B\r\n"},
      {"the identifier only in a remark",
       head + "Zeta (also [ZET])          CLEAN-UP    X  100  B\r\n"},
      {"the entry behind the end line", head + "Total: 1\r\nZeta [ZET]  CLEAN-UP\r\n"},
  };
  for (const auto& [what, list] : unreadable) {
    SCOPED_TRACE(what);
    TempDir dir;
    WriteFile(dir / "KORVANE.CFG", Config250());
    WriteFile(dir / "VIRLIST.TXT", list);
    const auto r = Batch(dir, {"--all", "--extinct"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "ERROR : " + (dir / "VIRLIST.TXT") +
                         " holds no virus entry: a name and [identifier] in columns 1 to 27.\n");
    EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
    EXPECT_FALSE(fs::exists(dir / "KORVANE.BAK"));
    EXPECT_FALSE(fs::exists(dir / "KORVANE.$$$"));
  }
  // Entries that the settings leave out, or that only repeat built-in names, are
  // read: the update runs and writes the built-in records.
  for (const std::string& list : {head + "Zeta [ZET]                 SCAN        X  100  B\r\n",
                                  head + "*Zeta [ZET]                CLEAN-UP    X  100  B\r\n",
                                  head + "Stoned [STONED]            CLEAN-UP    X  440  B\r\n"}) {
    SCOPED_TRACE(list);
    TempDir dir;
    WriteFile(dir / "KORVANE.CFG", Config250());
    WriteFile(dir / "VIRLIST.TXT", list);
    const auto r = Batch(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "KORVANE.CFG").size(), 405u + 30 * 67);
  }
  // The menu says so in its output area.
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  WriteFile(dir / "VIRLIST.TXT", head);
  const auto r = Update(dir, "key Enter\nwait 1m\ntext screen.txt\nkey Down\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  const auto rows = Rows(ReadFile(dir / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[15].find("ERROR : C:\\VIRLIST.TXT holds no virus entry"), std::string::npos)
      << rows[15];
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
  EXPECT_FALSE(fs::exists(dir / "KORVANE.BAK"));
}

TEST(UpdateRun, TheCatalogueExampleOfTheReadmeImports) {
  const std::string example =
      ReadFile(std::string(KORVANE_SOURCE_DIR) + "/tests/e2e/fixtures/VIRLIST.TXT");
  // The README shows the fixture line for line.
  const std::string readme = ReadFile(std::string(KORVANE_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find("```\n" + example + "```\n"), std::string::npos);
  struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> names;  // imported behind the 30 built-in records, in order
  };
  for (const Case& c : std::vector<Case>{
           {{}, {"Mole", "Tiny Lamp"}},
           {{"--all", "--extinct"}, {"Mole", "Old Ghost", "Tiny Lamp", "Worm Line"}}}) {
    TempDir dir;
    WriteFile(dir / "KORVANE.CFG", Config250());
    WriteFile(dir / "VIRLIST.TXT", example);
    const auto r = Batch(dir, c.settings);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string file = ReadFile(dir / "KORVANE.CFG");
    ASSERT_EQ(file.size(), 405u + (30 + c.names.size()) * 67);
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      EXPECT_EQ(file.substr(405 + (30 + k) * 67, 25), Str(c.names[k], 24));
    }
  }
  // The first entry in full: resident, COM files; program files.
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  WriteFile(dir / "VIRLIST.TXT", example);
  ASSERT_EQ(Batch(dir).exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG").substr(405 + 31 * 67, 67),
            Record("Tiny Lamp", "[LAMP]", "CLEAN", "200", 0x14, 0x20));
}

TEST(UpdateRun, TheBatchFormNamesEachFileProblemInOneLineAsGiven) {
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  fs::create_directory(dir / "folder.cfg");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--config", "/nonexistent/KORVANE.CFG"},
       "ERROR : Can't find /nonexistent/KORVANE.CFG! Check file path."},
      {{"--config", "missing/KORVANE.CFG"},
       "ERROR : Can't find missing/KORVANE.CFG! Check file path."},
      {{"--list", "/nonexistent/VIRLIST.TXT"},
       "ERROR : Can't find /nonexistent/VIRLIST.TXT! Check file path."},
      {{"--list", "VIRLIST.TXT", "--config", "folder.cfg"},
       "ERROR : Can't find folder.cfg! Check file path."},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const auto r = Batch(dir, args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
    EXPECT_FALSE(fs::exists(dir / "KORVANE.BAK"));
  }
}

TEST(UpdateRun, ALinkedConfigurationStaysLinked) {
  TempDir dir;
  fs::create_directory(dir / "store");
  WriteFile(dir / "store/korvane.cfg", Config250());
  fs::create_symlink(dir / "store/korvane.cfg", dir / "KORVANE.CFG");
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  ASSERT_EQ(Batch(dir).exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "KORVANE.CFG"));
  EXPECT_EQ(ReadFile(dir / "store/korvane.cfg").size(), 405u + 32 * 67);
  EXPECT_EQ(ReadFile(dir / "KORVANE.BAK"), Config250());
  // A file with a second name keeps it, and both names see the new list.
  TempDir other;
  WriteFile(other / "KORVANE.CFG", Config250());
  fs::create_hard_link(other / "KORVANE.CFG", other / "second.cfg");
  WriteFile(other / "VIRLIST.TXT", kCatalogue);
  ASSERT_EQ(Batch(other, {"--config", other / "KORVANE.CFG"}).exit_code, 0);
  EXPECT_EQ(fs::hard_link_count(other / "second.cfg"), 2u);
  EXPECT_EQ(ReadFile(other / "second.cfg").size(), 405u + 32 * 67);
}

TEST(UpdateRun, FilesFoundAlongALongPathFolderAreReadAndWritten) {
  TempDir dir;
  const std::string folder = dir / (std::string(60, 'd') + "/" + std::string(60, 'e'));
  fs::create_directories(folder);
  WriteFile(folder + "/KORVANE.CFG", Config250());
  WriteFile(folder + "/VIRLIST.TXT", kCatalogue);
  WriteFile(dir / "keys.txt", "key Enter\nwait 1m\nkey Enter\n");
  const auto r =
      RunProcess("/usr/bin/env",
                 {"PATH=" + folder, BinPath("korvane-update"), "--headless", "--keys", "keys.txt"},
                 dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(folder + "/KORVANE.CFG").size(), 405u + 32 * 67);
  EXPECT_EQ(ReadFile(folder + "/KORVANE.BAK"), Config250());
}

TEST(UpdateRun, BatchUsageAndErrorsHaveTheirOwnExitStatus) {
  TempDir dir;
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  // Wrong usage: 2, before anything is read.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--config"}, {"--window"}, {"--config", "A.TXT"}}) {
    EXPECT_EQ(Batch(dir, args).exit_code, 2) << args[0];
  }
  EXPECT_EQ(RunProcess(BinPath("korvane-update"), {"--all"}, dir.path()).exit_code, 2);
  // A missing file: 1, the message on standard error, naming the file as given.
  auto r = Batch(dir, {"--config", "sub/../NONE.CFG"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "ERROR : Can't find sub/../NONE.CFG! Check file path.\n");
  // A run-time error: 1, one line naming the file and the error.
  WriteFile(dir / "KORVANE.CFG", "KV-03.00 too short");
  r = Batch(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "ERROR : " + (dir / "KORVANE.CFG") + ": Disk Read Error (100)\n");
  EXPECT_FALSE(fs::exists(dir / "KORVANE.$$$"));
}

TEST(UpdateRun, AMissingCatalogueLeavesTheFileAndOffersTheSettings) {
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  // A link planted at the scratch file's name is not written through.
  WriteFile(dir / "victim", "precious");
  std::filesystem::create_symlink(dir / "victim", dir / "KORVANE.$$$");
  // After the failed run the highlight is on "Change Settings": Enter opens them.
  const auto r = Update(dir, "key Enter\nwait 1m\nkey Enter\ntext screen.txt\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
  EXPECT_EQ(ReadFile(dir / "victim"), "precious");
  EXPECT_FALSE(std::filesystem::exists(dir / "KORVANE.$$$"));
  const auto rows = Rows(ReadFile(dir / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[15].find("ERROR : Can't find \\VIRLIST.TXT! Check file path."), std::string::npos);
  EXPECT_NE(rows[10].find(" Press [ESC] To Return To Main Menu "), std::string::npos);
}

TEST(UpdateRun, AWholeCopyThatIsNotPutBackIsShownAtTheStartAndTheFileKept) {
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  fs::permissions(dir / "KORVANE.CFG", fs::perms(0600));
  // The copy a killed save would leave, but anyone may have written it.
  WriteFile(dir / ".KORVANE.CFG.whole", Config250() + "and more");
  fs::permissions(dir / ".KORVANE.CFG.whole", fs::perms(0666));
  const auto r = Update(dir, "text screen.txt\nkey Down\nkey Down\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
  EXPECT_EQ(fs::status(dir / "KORVANE.CFG").permissions(), fs::perms(0600));
  EXPECT_EQ(ReadFile(dir / ".KORVANE.CFG.set-aside"), Config250() + "and more");
  const auto rows = Rows(ReadFile(dir / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[12].find("KORVANE.CFG: the copy an interrupted save left ("), std::string::npos)
      << rows[12];
}

TEST(UpdateRun, TheBreakChordEndsTheProgramAtOnceFromAnyScreen) {
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", Config250());
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  // The chord arrives inside the settings editor; the update run after it never starts.
  const auto r = Update(dir, "key Down\nkey Enter\nchord\nkey Esc\nkey Up\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), Config250());
}

TEST(UpdateRun, AShortCurrentHeaderEndsInTheRunTimeErrorReport) {
  TempDir dir;
  WriteFile(dir / "KORVANE.CFG", "KV-03.00 too short");
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  const auto r = Update(dir, "key Enter\nwait 1m\n");
  EXPECT_EQ(r.exit_code, 1);
  const auto lines = Rows(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "A DOS RUNTIME ERROR OCCURED!");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].substr(0, 17), "Error Address = $");
  EXPECT_EQ(lines[3], "Error Code    = 100");
  EXPECT_EQ(lines[4], "Description   = Disk Read Error");
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), "KV-03.00 too short");
}

// Starts `args` in `dir` and kills it after `delay`; returns once it is gone.
void RunAndKill(const std::vector<std::string>& args, const std::string& dir,
                std::chrono::microseconds delay) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(UpdateRun, AHardLinkedConfigurationIsNeverLeftTornByAKill) {
  TempDir dir;
  // A long catalogue: the new file is about 700 KB, so its copy in place takes a while.
  std::string catalogue =
      "Scanner virus list\r\n             V V V\r\n"
      "Name                       Disinfector Characteristics     Size       Damage\r\n";
  for (int i = 10000; i < 20000; ++i) {
    std::string name = "V" + std::to_string(i) + " [V" + std::to_string(i) + "]";
    name.resize(27, ' ');
    catalogue += name + "CLEAN-UP    X X                 100        B P\r\n";
  }
  WriteFile(dir / "VIRLIST.TXT", catalogue);
  WriteFile(dir / "KORVANE.CFG", Config250());
  fs::create_hard_link(dir / "KORVANE.CFG", dir / "second.cfg");
  const std::vector<std::string> update = {
      BinPath("korvane-update"), "--batch", "--config",
      dir / "KORVANE.CFG",       "--list",  dir / "VIRLIST.TXT"};
  // Once undisturbed: the run's length and the new contents (a run on them writes them again).
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess(update[0], {update.begin() + 1, update.end()}, dir.path()).exit_code, 0);
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const std::string whole = ReadFile(dir / "KORVANE.CFG");
  ASSERT_GT(whole.size(), 600000u);

  // The file is rewritten at the end of a run: most kills fall in its second half.
  std::mt19937 random(17);
  std::uniform_int_distribution<long> moment(length.count() / 2, length.count() * 11 / 10);
  int torn = 0;
  // 100 kills, fewer where the build runs slowly (the sanitizer build): the test's time is bounded.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(45);
  for (int i = 0; i < 100 && std::chrono::steady_clock::now() < give_up; ++i) {
    RunAndKill(update, dir.path(), std::chrono::microseconds(moment(random)));
    // The next start settles what the kill left; its list is missing, so it writes nothing.
    const auto next = Batch(dir, {"--config", dir / "KORVANE.CFG", "--list", dir / "NONE.TXT"});
    EXPECT_EQ(next.exit_code, 1);
    if (ReadFile(dir / "second.cfg") != whole) {
      ++torn;
      WriteFile(dir / "second.cfg", whole);
    }
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(fs::hard_link_count(dir / "KORVANE.CFG"), 2u);
  // Nothing is left beside it but the backup copy.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"KORVANE.BAK", "KORVANE.CFG", "VIRLIST.TXT", "second.cfg"}));
}

TEST(UpdateRun, AConfigurationThatNeverEndsIsRefusedAndAnEndSignalStopsALongOne) {
  TempDir dir;
  WriteFile(dir / "VIRLIST.TXT", kCatalogue);
  fs::create_symlink("/dev/zero", dir / "KORVANE.CFG");
  // The endless line once spun for ever (timeout's 124).
  auto r = RunProcess("/usr/bin/timeout", {"30", BinPath("korvane-update"), "--batch"}, dir.path());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Can't correct configuration file."), std::string::npos) << r.err;

  // A text of 2 GB without a line end takes long to read: SIGTERM ends the reading.
  fs::remove(dir / "KORVANE.CFG");
  WriteFile(dir / "KORVANE.CFG", "");
  fs::resize_file(dir / "KORVANE.CFG", std::uintmax_t{2} << 30);
  const std::string script = "'" + BinPath("korvane-update") +
                             "' --batch & k=$!\n"
                             "sleep 0.3; kill -TERM $k\n"
                             "n=0; while kill -0 $k 2>/dev/null && [ $n -lt 60 ]; do sleep 0.05; "
                             "n=$((n+1)); done\n"
                             "kill -KILL $k 2>/dev/null; wait $k; echo ended $?\n";
  r = RunProcess("/bin/sh", {"-c", script}, dir.path());
  EXPECT_NE(r.out.find("ended 1"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("ended by a signal"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "KORVANE.$$$"));
  EXPECT_FALSE(fs::exists(dir / "KORVANE.BAK"));
}

}  // namespace
}  // namespace korvane::test
