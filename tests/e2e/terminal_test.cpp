// The shell and the update utility in a real terminal: tmux runs them, types to
// them and reads what the terminal shows. Skipped where tmux is missing.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/process.h"
#include "support/tmux_terminal.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string TestString() {
  std::string text = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  text += "EICAR-STANDARD-";
  return text + "ANTIVIRUS-TEST-FILE!$H+H*";
}

// Processor time a process has used, in clock ticks.
long CpuTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return ticks;
}

std::size_t Find(const std::string& text, const std::string& part, std::size_t from = 0) {
  return text.find(part, from);
}

// The terminal cells a UTF-8 text takes up to byte `end`.
int CellsBefore(const std::string& text, std::size_t end) {
  int cells = 0;
  for (std::size_t i = 0; i < end; ++i)
    cells += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return cells;
}

class TerminalShell : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    // The demo: drive A: with an ordinary file and an infected one, the reference
    // scanner and disinfector in the start folder.
    fs::create_directories(dir_ / "A");
    WriteFile(dir_ / "A/NOTES.TXT", "Shopping: bread, milk, diskettes.\r\n");
    WriteFile(dir_ / "A/GAME.COM", TestString() + "\r\n");
    for (const char* name : {"SCAN.EXE", "NETSCAN.EXE"}) {
      fs::create_symlink(BinPath("korvane-scan"), dir_ / name);
    }
    fs::create_symlink(BinPath("korvane-clean"), dir_ / "CLEAN.EXE");
  }

  // Past the logo to the main menu.
  static void ToMainMenu(Terminal& terminal) {
    terminal.WaitFor("Version 3.00");
    terminal.Keys({"Space"});
    terminal.WaitFor("Main Menu");
  }
  // F1 scans A:, and Clean Up is declined.
  static void ScanWithoutCleanUp(Terminal& terminal) {
    terminal.Keys({"F1"});
    terminal.WaitFor("VIRUS DETECTED!");
    terminal.Keys({"n"});
    terminal.WaitFor("Main Menu");
  }

  std::string Shell(const std::string& options = "") const {
    return "'" + BinPath("korvane") + "' --terminal --drive 'A=" + (dir_ / "A") + "' " + options;
  }

  TempDir dir_;
};

TEST_F(TerminalShell, MenusAndAScanReadAsTextAndTheScanStaysAfterTheEnd) {
  Terminal terminal(dir_.path(), 100, 30, Shell());
  terminal.WaitFor("Version 3.00");
  terminal.Keys({"Space"});  // past the logo
  std::string screen = terminal.WaitFor("Main Menu");
  const std::vector<std::string> rows = terminal.Screen();
  ASSERT_FALSE(rows.empty());
  std::size_t at = 0;
  for (const char* title :
       {"Virus/Net Scan", "Clean Up", "Information", "Set Up", "DOS Shell", "Quit"}) {
    at = Find(rows[0], title, at);
    EXPECT_NE(at, std::string::npos) << title << " in " << rows[0];
  }
  for (const char* text :
       {"Korvane", "Main Menu", "[STONED]", "F1:Scan Drive A", "F2:Scan Drive B"}) {
    EXPECT_NE(Find(screen, text), std::string::npos) << text << " in\n" << screen;
  }

  // Idle in the menu, the shell sleeps.
  const int pid = terminal.ProgramPid();
  ASSERT_GT(pid, 0);
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(1500ms);
  EXPECT_LE(CpuTicks(pid) - before, 2);

  terminal.Keys({"F1"});
  screen = terminal.WaitFor("VIRUS DETECTED!");
  for (const char* text : {"Scanning A:\\", "A:\\GAME.COM  infected",
                           "Found the standard antivirus test string [EICAR]",
                           "1 file scanned, 1 infected.", "Execute Clean Up"}) {
    EXPECT_NE(Find(screen, text), std::string::npos) << text << " in\n" << screen;
  }
  terminal.Keys({"n"});
  terminal.Keys({"q"});
  screen = terminal.WaitFor("Are you sure?");
  EXPECT_NE(Find(screen, "Are you sure?"), std::string::npos) << screen;
  terminal.Keys({"y"});
  screen = terminal.WaitFor(kEnded);
  // The window's lines on the terminal's own screen, in order, before the end.
  at = Find(screen, "Scanning A:\\");
  EXPECT_NE(at, std::string::npos) << screen;
  at = Find(screen, "A:\\GAME.COM  infected", at);
  EXPECT_NE(at, std::string::npos) << screen;
  at = Find(screen, "1 file scanned, 1 infected.", at);
  EXPECT_NE(at, std::string::npos) << screen;
  EXPECT_NE(Find(screen, kEnded, at), std::string::npos) << screen;
}

TEST_F(TerminalShell, AClosedDialogLeavesTheTextBeneathItAsItWas) {
  Terminal terminal(dir_.path(), 80, 25, Shell("--quiet"));
  ToMainMenu(terminal);
  ScanWithoutCleanUp(terminal);
  terminal.Keys({"s"});  // the Set Up menu over the scan's lines
  terminal.WaitFor("Save Set Up");
  const std::vector<std::string> before = terminal.Screen();
  terminal.Keys({"Enter"});  // Program set-up
  terminal.WaitFor("Screen saver time lapse");
  terminal.Keys({"Escape"});
  terminal.WaitFor("Save Set Up");
  // The screen settles once the dialog is gone.
  std::vector<std::string> after = terminal.Screen();
  for (int i = 0; i < 20 && after != before; ++i) {
    std::this_thread::sleep_for(100ms);
    after = terminal.Screen();
  }
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t row = 0; row < before.size(); ++row) EXPECT_EQ(after[row], before[row]) << row;
  EXPECT_NE(Find(terminal.ScreenText(), "[EICAR]"), std::string::npos);
}

// A scanner that prints a line of 80 characters.
class TerminalLongLine : public TerminalShell {
 protected:
  void SetUp() override {
    TerminalShell::SetUp();
    if (IsSkipped()) return;
    fs::remove(dir_ / "SCAN.EXE");
    fs::create_symlink(BinPath("korvane-testprog"), dir_ / "SCAN.EXE");
    WriteFile(dir_ / "output.txt", "Scanning A:\\\r\n" + kLine + "\r\n");
  }
  std::string Command(const std::string& options = "") const {
    return "KORVANE_TESTPROG_OUTPUT='" + (dir_ / "output.txt") + "' " + Shell(options);
  }
  const std::string kLine = "A:\\" + std::string(43, 'N') + ".COM  infected by a name this long";
};

TEST_F(TerminalLongLine, AWideTerminalGivesEachCharacterOfTheOutputWindowACell) {
  ASSERT_EQ(kLine.size(), 80u);
  Terminal terminal(dir_.path(), 120, 40, Command("--quiet"));
  ToMainMenu(terminal);
  terminal.Keys({"F1"});
  terminal.WaitFor("infected by a name this long");
  const std::string screen = terminal.WaitFor("Main Menu");  // the scan has ended
  const std::vector<std::string> rows = terminal.Screen();
  const auto line = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(kLine) != std::string::npos;
  });
  ASSERT_NE(line, rows.end()) << screen;
  // The panel and the quick keys moved right of the line, whole.
  EXPECT_EQ(CellsBefore(*line, line->find(kLine)), 1) << *line;
  for (const char* text : {"Main Menu", "F1:Scan Drive A", "[STONED]"}) {
    const std::size_t at = Find(screen, text);
    ASSERT_NE(at, std::string::npos) << text << " in\n" << screen;
    const std::size_t row_start = screen.rfind('\n', at) + 1;
    EXPECT_GE(CellsBefore(screen.substr(row_start), at - row_start), 81) << text;
  }
  // A click lands where it is shown: on "Quit", right of the moved columns.
  const std::string top = terminal.Screen().at(0);
  const std::size_t quit = Find(top, "Quit");
  ASSERT_NE(quit, std::string::npos) << top;
  EXPECT_GE(CellsBefore(top, quit), 80) << top;
  const std::string column = std::to_string(CellsBefore(top, quit) + 1);
  terminal.Keys({"-l", "\x1B[<0;" + column + ";1M\x1B[<0;" + column + ";1m"});
  terminal.WaitFor("Are you sure?");
  terminal.Keys({"y"});
  terminal.WaitFor(kEnded);
}

TEST_F(TerminalLongLine, TheLinesLeftAfterTheEndAreWholeIn80Columns) {
  Terminal terminal(dir_.path(), 80, 25, Command());
  ToMainMenu(terminal);
  terminal.Keys({"F1"});
  // The window has 60 cells for the line's 80 characters.
  terminal.WaitFor(".COM  infected");
  std::string screen = terminal.WaitFor("Main Menu");  // the scan has ended
  EXPECT_EQ(Find(screen, kLine), std::string::npos) << screen;
  terminal.Keys({"q"});
  terminal.WaitFor("Are you sure?");
  terminal.Keys({"y"});
  screen = terminal.WaitFor(kEnded);
  const std::vector<std::string> rows = terminal.Screen();
  EXPECT_NE(std::find(rows.begin(), rows.end(), kLine), rows.end()) << screen;
}

// A window over the output window keeps its edge: the lines beneath it do not
// run into its text, with colours or without.
TEST_F(TerminalShell, ADialogsEdgeShowsAgainstTheLinesBehindItAndGreyedLooksGrey) {
  for (const char* term : {"xterm-256color", "xterm-mono"}) {
    SCOPED_TRACE(term);
    Terminal terminal(dir_.path(), 80, 25, std::string("TERM=") + term + " " + Shell("--quiet"));
    ToMainMenu(terminal);
    ScanWithoutCleanUp(terminal);
    if (std::string(term) == "xterm-256color") {
      // The quick keys of drives that are not there are greyed: dark grey.
      const std::string shown = terminal.ScreenWithAttributes();
      const std::size_t at = Find(shown, "F3:Scan Drive");
      ASSERT_NE(at, std::string::npos) << shown;
      const std::size_t colour = shown.rfind("\x1B[", at);
      EXPECT_NE(shown.substr(colour, at - colour).find("90"), std::string::npos)
          << shown.substr(colour, at - colour + 13);
    }
    terminal.Keys({"s"});
    terminal.WaitFor("Save Set Up");
    terminal.Keys({"Down"});
    terminal.Keys({"Enter"});  // the scan options, over the scan's lines
    const std::string screen = terminal.WaitFor("File path to scan");  // its last line
    for (const char* label : {"Disk Drive", "Scan all files", "Scan subdirectories"}) {
      const std::size_t at = Find(screen, label);
      ASSERT_NE(at, std::string::npos) << label << " in\n" << screen;
      // The cell before the label: a blank or a vertical line, not a line's letter.
      const bool blank = screen[at - 1] == ' ';
      const bool line = at >= 3 && screen.compare(at - 3, 3, "\xE2\x94\x82") == 0;
      EXPECT_TRUE(blank || line) << label << " in\n" << screen;
    }
  }
}

TEST_F(TerminalShell,
       ASmallTerminalSaysWhatItNeedsAResizeShowsTheWholeScreenAndTheMouseClicksOnItsCells) {
  Terminal terminal(dir_.path(), 70, 20, Shell("--quiet"));
  std::string screen = terminal.WaitFor("needs a terminal of 80 x 25");
  std::vector<std::string> rows = terminal.Screen();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(Find(rows[19], "needs a terminal of 80 x 25; this one is 70 x 20"), std::string::npos)
      << screen;
  EXPECT_NE(Find(rows[0], "Virus/Net Scan"), std::string::npos) << screen;

  terminal.Resize(80, 25);
  terminal.Keys({"Space"});
  screen = terminal.WaitFor("F4:Scan Drive");  // the quick-key boxes' last row, row 24
  EXPECT_EQ(Find(screen, "needs a terminal"), std::string::npos) << screen;

  // Reports of a fourth button, of cell 0 and of the older form below cell 1 are
  // passed over: the shell goes on (the sanitizer build ended it on the first).
  terminal.Keys({"-l", "\x1B[<3;10;10M\x1B[<0;0;0M\x1B[M\x01\x01\x01"});
  // A click on the title "Quit", as the terminal reports it (SGR, counted from 1).
  const std::string top = terminal.Screen().at(0);
  const std::size_t quit = Find(top, "Quit");
  ASSERT_NE(quit, std::string::npos) << top;
  const std::string column = std::to_string(CellsBefore(top, quit) + 1);
  terminal.Keys({"-l", "\x1B[<0;" + column + ";1M\x1B[<0;" + column + ";1m"});
  terminal.WaitFor("Are you sure?");
  terminal.Keys({"y"});
  screen = terminal.WaitFor(kEnded);
  EXPECT_EQ(Find(screen, "Korvane EGA"), std::string::npos) << screen;  // --quiet
}

TEST_F(TerminalShell, ACrashLeavesTheTerminalAsItWasFound) {
  for (const int signal_number : {SIGABRT, SIGSEGV}) {
    // After the program, the pane's shell prints the terminal's modes that matter.
    Terminal terminal(dir_.path(), 80, 25,
                      Shell() +
                          "; echo modes: $(stty -a | tr ' ;' '\\n\\n' | "
                          "grep -x -e -isig -e isig -e -icanon -e icanon -e -echo -e echo)");
    terminal.WaitFor("Version 3.00");
    EXPECT_EQ(terminal.Format("#{alternate_on} #{mouse_sgr_flag}"), "1 1");
    kill(terminal.ProgramPid(), signal_number);
    const std::string screen = terminal.WaitFor(kEnded);
    EXPECT_NE(Find(screen, "modes: isig icanon echo\n"), std::string::npos) << signal_number << "\n"
                                                                            << screen;
    EXPECT_EQ(terminal.Format("#{alternate_on} #{mouse_sgr_flag} #{cursor_flag}"), "0 0 1")
        << signal_number;
  }
}

TEST(TerminalUpdate, TheResultLineStaysAfterTheEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  Terminal terminal(dir.path(), 80, 25,
                    "PATH=/nonexistent '" + BinPath("korvane-update") + "' --terminal");
  terminal.WaitFor("Begin Update");
  terminal.Keys({"Enter"});  // Begin Update: there is no configuration file
  terminal.WaitFor("Check file path.");
  terminal.Keys({"Down"});
  terminal.Keys({"Enter"});  // Return to DOS
  const std::string screen = terminal.WaitFor(kEnded);
  const std::size_t at = Find(screen, "ERROR : Can't find \\KORVANE.CFG! Check file path.");
  EXPECT_NE(at, std::string::npos) << screen;
  EXPECT_NE(Find(screen, kEnded, at), std::string::npos) << screen;
  EXPECT_EQ(Find(screen, "VIRUS LIST UPDATE UTILITY"), std::string::npos) << screen;
}

TEST(TerminalUpdate, TheBreakEndsALongReadOfTheConfigurationFile) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  // 2 GB without a line end: reading it takes many seconds.
  WriteFile(dir / "KORVANE.CFG", "");
  fs::resize_file(dir / "KORVANE.CFG", std::uintmax_t{2} << 30);
  WriteFile(dir / "VIRLIST.TXT", "list\r\n V V V\r\n");
  Terminal terminal(dir.path(), 80, 25,
                    "PATH=/nonexistent '" + BinPath("korvane-update") + "' --terminal");
  terminal.WaitFor("Begin Update");
  terminal.Keys({"Enter"});
  terminal.WaitFor("Reading In Korvane Configuration File");
  terminal.Keys({"C-c"});
  const std::string screen = terminal.WaitFor(kEnded);
  EXPECT_EQ(Find(screen, "Can't correct"), std::string::npos) << screen;
}

TEST(TerminalUpdate, AScriptThatCannotBeReadIsNamedWithoutAdviceToLeaveTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  Terminal terminal(dir.path(), 80, 25,
                    "'" + BinPath("korvane-update") + "' --keys missing.txt; echo status $?");
  const std::string screen = terminal.WaitFor(kEnded);
  EXPECT_NE(Find(screen, "--keys: cannot read missing.txt"), std::string::npos) << screen;
  EXPECT_EQ(Find(screen, "to run without a terminal"), std::string::npos) << screen;
  EXPECT_NE(Find(screen, "status 2"), std::string::npos) << screen;
}

}  // namespace
}  // namespace korvane::test
