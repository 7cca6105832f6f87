// The Set Up menu, the Program set-up, the options lock, the Information
// screen and the virus list editor, run headless through the real shell.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/config_record.h"
#include "base/text/password_code.h"
#include "pc/host/screenshot.h"
#include "pc/video/video.h"
#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const std::string kSkipLogo = "key Esc\n";
// From the main menu into the Set Up menu's entry n (the menu starts on 1).
std::string SetUpEntry(int n) {
  std::string keys = "key s\n";
  for (int i = 1; i < n; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}
const std::string kQuitYes = "key q\nkey y\n";
std::string Backspaces(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Backspace\n";
  return keys;
}

class SetUpShell : public ::testing::Test {
 protected:
  // The shell finds no outside programs of its own: only those a test puts there.
  TempDir program_dir_;
  std::string program_ = BinPathWithoutBridge("korvane", program_dir_.path());

  ProcessResult Run(const std::string& script, std::vector<std::string> env = {}) {
    WriteFile(dir_ / "keys.txt", script);
    fs::remove(dir_ / "drawn.txt");
    env.push_back("PATH=/nonexistent");
    env.push_back("KORVANE_TESTPROG_LOG=" + (dir_ / "calls.log"));
    // A fixed clock: the saver's pictures and a password's coding follow the time of day.
    return RunProcess(program_,
                      {"--headless", "--keys", "keys.txt", "--text-log", "drawn.txt", "--clock",
                       "2026-01-01T09:00:00"},
                      dir_.path(), env);
  }

  std::string Config() const { return ReadFile(dir_ / "KORVANE.CFG"); }
  ConfigRecord Header() const {
    const std::string file = Config();
    std::array<std::uint8_t, kConfigRecordSize> bytes{};
    std::copy_n(file.begin(), kConfigRecordSize, bytes.begin());
    return text::FromBytes<ConfigRecord>(bytes);
  }
  // The configuration as a first run creates it, then changed by `edit`.
  void Configure(const std::function<void(ConfigRecord&)>& edit) {
    if (!fs::exists(dir_ / "KORVANE.CFG")) Run("");
    std::string file = Config();
    ConfigRecord record = Header();
    edit(record);
    const auto out = text::ToBytes(record);
    std::copy(out.begin(), out.end(), file.begin());
    WriteFile(dir_ / "KORVANE.CFG", file);
  }
  // Every text drawn, "X Y STYLE TEXT", trailing blanks gone.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> lines = SplitLines(ReadFile(dir_ / "drawn.txt"));
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
  }
  long Count(const std::string& line) const {
    const auto lines = Drawn();
    return std::count(lines.begin(), lines.end(), line);
  }
  bool Contains(const std::string& part) const {
    return ReadFile(dir_ / "drawn.txt").find(part) != std::string::npos;
  }

  TempDir dir_;
};

TEST_F(SetUpShell, InformationShowsTheCleanUpVirusAndThenThePickedOne) {
  Run(kSkipLogo + "key i\nkey F10\nkey Down\nkey F10\nkey Esc\nkey i\nkey Esc\n");
  const auto lines = Drawn();
  const auto first =
      std::find(lines.begin(), lines.end(), "11 22 0 Virus Name........... : Stoned");
  ASSERT_NE(first, lines.end());
  const std::vector<std::string> stoned(first, first + 12);
  EXPECT_EQ(stoned, (std::vector<std::string>{
                        "11 22 0 Virus Name........... : Stoned",
                        "11 30 0 Virus ID............. : [STONED]",
                        "11 38 0 Disinfector.......... : CLEAN-UP",
                        "11 46 0 Increase in file size : N/A",
                        "11 62 0 Characteristics :",
                        "19 70 0 * Infects Fixed Disk Partition Table",
                        "19 78 0 * Infects Floppy Disk Boot Sector",
                        "19 86 0 * Virus Remains Resident",
                        "11 102 0 Damage done by virus :",
                        "19 110 0 * Corrupts or overwrites the boot sector",
                        "19 118 0 * Directly or indirectly corrupts file linkage",
                        "19 126 0 * Affects system run-time operation",
                    }));
  // The picker at (20, 20), without Add, Edit and Remove; the record after
  // Stoned is shown, and shown again on the next visit.
  EXPECT_EQ(Count("316 63 0 F10: Okay"), 1);
  EXPECT_EQ(Count("316 24 2 F1 : Add"), 1);
  EXPECT_EQ(Count("11 22 0 Virus Name........... : Sunday"), 2);
  EXPECT_EQ(Count("11 22 0 Virus Name........... : Stoned"), 1);
}

TEST_F(SetUpShell, EditorAddIsUndoneByEscAndKeptByF10) {
  Run("");
  const std::string before = Config();
  const std::string add = kSkipLogo + SetUpEntry(4) + "key F1\ntype Lehigh\nkey Enter\ntype lehi\n";
  // The added record is read back from the file under the cursor, on the last row.
  Run(add + "key F10\nkey Esc\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Count("96 102 1 Lehigh"), 1);
  EXPECT_EQ(Config(), before);
  EXPECT_FALSE(fs::exists(dir_ / "KORVANE.VLT"));
  EXPECT_FALSE(Contains("Do you wish to save new configuration?"));

  Run(add + "key F10\nkey F10\nkey Esc\n" + kQuitYes + "key n\n");
  EXPECT_TRUE(Contains("Do you wish to save new configuration?"));
  EXPECT_FALSE(fs::exists(dir_ / "KORVANE.VLT"));
  const std::string after = Config();
  ASSERT_EQ(after.size(), before.size() + 67);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.substr(before.size(), 7), "\x06Lehigh");
  EXPECT_EQ(after.substr(before.size() + 25, 7), "\x06[LEHI]");
}

TEST_F(SetUpShell, EditorLeavesTheBuiltInListAloneAndRemovesTheLastRecord) {
  Run("");
  const std::string before = Config();
  // Records 1 to 30: Edit and Remove dimmed and inert. Forms without a name or
  // without an identifier write nothing.
  Run(kSkipLogo + SetUpEntry(4) +
      "key F2\nkey F3\nkey F1\nkey F10\nkey F1\ntype Nameless\nkey F10\nkey F10\nkey Esc\n" +
      kQuitYes);
  EXPECT_GE(Count("376 65 2 F2 : Edit"), 1);
  EXPECT_GE(Count("376 78 2 F3 : Remove"), 1);
  EXPECT_FALSE(Contains("Virus To Edit"));
  EXPECT_FALSE(Contains("Virus To Remove"));
  EXPECT_EQ(Config(), before);

  // Two added, the last removed: the cursor on the new last record.
  Run(kSkipLogo + SetUpEntry(4) +
      "key F1\ntype One\nkey Enter\ntype one\nkey F10\n"
      "key F1\ntype Two\nkey Enter\ntype two\nkey F10\n"
      "key F3\nkey F10\nkey F10\nkey Esc\n" +
      kQuitYes + "key y\n");
  EXPECT_TRUE(Contains("96 53 1 Virus To Remove"));
  EXPECT_EQ(Count("96 102 1 One"), 2);
  const std::string after = Config();
  ASSERT_EQ(after.size(), before.size() + 67);
  EXPECT_EQ(after.substr(before.size(), 4), "\x03One");
}

TEST_F(SetUpShell, NoRecordIsAddedBeyondSixteenThousand) {
  Run("");
  std::string record(67, '\0');
  record.replace(0, 5,
                 "\x04"
                 "Copy");
  record.replace(25, 7, "\x06[COPY]");
  std::string file = Config();
  for (int n = 30; n < 16000; ++n) file += record;
  WriteFile(dir_ / "KORVANE.CFG", file);
  Run(kSkipLogo + SetUpEntry(4) + "key F1\nkey Esc\nkey Esc\n" + kQuitYes);
  EXPECT_GE(Count("376 52 2 F1 : Add"), 1);
  EXPECT_FALSE(Contains("Virus To Add"));
  EXPECT_EQ(Config(), file);
}

TEST_F(SetUpShell, RemovingTheCleanUpVirusKeepsItsNumberInsideTheList) {
  Configure([](ConfigRecord& r) { r.CleanVirusNumber = 31; });
  std::string extra(67, '\0');
  extra.replace(0, 6,
                "\x05"
                "Extra");
  extra.replace(25, 8, "\x07[EXTRA]");
  WriteFile(dir_ / "KORVANE.CFG", Config() + extra);
  // The last record removed, the list saved; Information then shows the new last.
  Run(kSkipLogo + SetUpEntry(4) + "key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n" +
      "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n" +
      "key F3\nkey F10\nkey F10\nkey Down\nkey Enter\nkey Esc\nkey i\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Header().CleanVirusNumber, 30);
  EXPECT_EQ(Config().size(), 405u + 30 * 67);
  EXPECT_EQ(Count("11 22 0 Virus Name........... : Whale"), 1);
}

TEST_F(SetUpShell, ProgramSetUpNormalisesWhatIsTyped) {
  fs::create_directory(dir_ / "tools");
  fs::create_symlink(BinPath("korvane-testprog"), dir_ / "tools/VIRSCAN.EXE");
  std::string keys = kSkipLogo + SetUpEntry(1);
  keys += "type c:\\tools\nkey Down\n";                          // the folder
  keys += Backspaces(8) + "type virscan\nkey Down\nkey Down\n";  // the scanner
  keys += Backspaces(9) + "type a:\\chk.com\nkey Down\n";        // the disinfector
  keys += "key Down\nkey Enter\nkey Down\n";                     // no password, no lock
  keys += "key Down\nkey Down\n";                                // the drive lists
  keys += Backspaces(2) + "type CAC\nkey Down\n";                // the quick keys
  // The saver minutes: 75 is out of range and leaves 3; 1 is taken.
  keys += Backspaces(1) + "type 75\nkey Enter\n" + Backspaces(1) + "type 1\nkey F10\n";
  // Again: a folder that is not there is silently not taken.
  keys += "key Enter\ntype nowhere\nkey F10\n";
  keys += "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey F1\n";
  // The new delay is in force at once: after a minute the saver hides the menu bar.
  keys += "wait 50s\nshot busy.png\nwait 15s\nshot idle.png\nkey Esc\n" + kQuitYes;
  Run(keys);
  const ConfigRecord r = Header();
  EXPECT_EQ(r.ProgramDir.view(), "C:\\TOOLS\\");
  EXPECT_EQ(r.ScanProgram.view(), "VIRSCAN.EXE");
  EXPECT_EQ(r.NetScanProgram.view(), "NETSCAN.EXE");
  EXPECT_EQ(r.CleanProgram.view(), "CHK.EXE");
  EXPECT_EQ(r.QuickKeyDrives.view(), "AC  ");
  EXPECT_FALSE(r.OptionsLocked);
  EXPECT_EQ(r.SaverMinutes, 1);
  const auto busy = pc::ReadPicture(dir_ / "busy.png");
  const auto idle = pc::ReadPicture(dir_ / "idle.png");
  ASSERT_TRUE(busy && idle);
  const auto& palette = pc::Video::Palette();
  EXPECT_EQ(busy->pixels[5 * 640 + 340], palette[1]);
  EXPECT_EQ(idle->pixels[5 * 640 + 340], palette[0]);
  EXPECT_FALSE(Contains("416 68 1 YES"));
  // The scanner is found in its new folder at once.
  EXPECT_EQ(SplitLines(ReadFile(dir_ / "calls.log")), (std::vector<std::string>{"VIRSCAN.EXE|A:"}));
}

TEST_F(SetUpShell, APasswordLocksTheOptionsAndOpensThemAgain) {
  Run(kSkipLogo + SetUpEntry(1) +
      "key Down\nkey Down\nkey Down\nkey Down\ntype ab\nkey Down\nkey Enter\nkey F10\n"
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n" +
      kQuitYes);
  const ConfigRecord r = Header();
  EXPECT_TRUE(r.OptionsLocked);
  const std::string stored = r.Password.str();
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_GE(stored[0], 'A');
  EXPECT_LE(stored[0], 'K');
  const int repeat = stored[1] - stored[0];
  EXPECT_TRUE(repeat == 1 || repeat == 2 || repeat == 4 || repeat == 5) << repeat;
  EXPECT_EQ(text::DecodePassword(stored), "AB");
  // Shown only as X's.
  EXPECT_TRUE(Contains("416 60 0 XX"));
  EXPECT_FALSE(Contains("416 60 0 AB"));

  // Next start: Information never asks; Set Up asks, a wrong password empties
  // the field, the right one in any case opens the menu.
  Run(kSkipLogo + "key i\nkey Esc\nkey s\ntype xyz\nkey Enter\ntype aB\nkey Enter\nkey Esc\n" +
      kQuitYes);
  EXPECT_EQ(Count("260 76 0 KORVANE OPTIONS ARE LOCKED!"), 1);
  EXPECT_EQ(Count("364 112 0 XXX_"), 1);
  EXPECT_EQ(Count("364 112 0 _"), 2);
  EXPECT_EQ(Count("356 16 1 Program"), 1);
  EXPECT_FALSE(Contains("XYZ"));

  // Esc leaves the items locked.
  Run(kSkipLogo + "key s\nkey Esc\nkey c\nkey Esc\nkey v\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Count("260 76 0 KORVANE OPTIONS ARE LOCKED!"), 3);
  EXPECT_EQ(Count("356 16 1 Program"), 0);
  EXPECT_TRUE(Header().OptionsLocked);
}

TEST_F(SetUpShell, APasswordWithDigitsSetInProgramSetUpCanBeTypedAtThePrompt) {
  Run(kSkipLogo + SetUpEntry(1) +
      "key Down\nkey Down\nkey Down\nkey Down\ntype ab12\nkey Down\nkey Enter\nkey F10\n"
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n" +
      kQuitYes);
  ASSERT_EQ(text::DecodePassword(Header().Password.str()), "AB12");
  ASSERT_TRUE(Header().OptionsLocked);
  // Left rubs out as Backspace does; a full field takes no more; the password
  // as it was set opens the menu.
  Run(kSkipLogo + "key s\ntype ab13\nkey Left\ntype 2\nkey Enter\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Count("364 112 0 XXX_"), 2);
  EXPECT_EQ(Count("356 16 1 Program"), 1);
  Run(kSkipLogo + "key s\ntype ab12345678x\nkey Enter\ntype ab12\nkey Enter\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Count("364 112 0 XXXXXXXXXX_"), 2);
  EXPECT_EQ(Count("356 16 1 Program"), 1);
}

TEST_F(SetUpShell, ProgramSetUpButtonsTakeClicksBesideTheLastFields) {
  // The minutes picked by a click, then "F10: Okay" clicked beside the quick
  // keys' row: the dialog closes and keeps the value; Save Set Up writes it.
  Run(kSkipLogo + SetUpEntry(1) + "click 420 110\nkey Backspace\ntype 7\nclick 520 97\n" +
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Header().SaverMinutes, 7);
  // "Esc: Cancel" beside the minutes' row drops the change.
  Run(kSkipLogo + SetUpEntry(1) + "click 420 110\nkey Backspace\ntype 9\nclick 520 112\n" +
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Header().SaverMinutes, 7);
}

TEST_F(SetUpShell, TheMasterValueOpensTheLockOnlyWhenStaffSetOne) {
  Configure([](ConfigRecord& r) {
    r.Password = text::EncodePassword("ZZ", 3, 4);
    r.OptionsLocked = true;
  });
  const std::string try_ab = kSkipLogo + "key s\ntype ab\nkey Enter\nkey Esc\nkey Esc\n" + kQuitYes;
  Run(try_ab, {"KORVANE_MASTER=197"});
  EXPECT_EQ(Count("356 16 1 Program"), 1);
  Run(try_ab, {"KORVANE_MASTER=off"});
  EXPECT_EQ(Count("356 16 1 Program"), 0);
  // No master value is built in: unset or empty, no typed word opens the lock.
  const std::string try_service =
      kSkipLogo + "key s\ntype service\nkey Enter\nkey Esc\nkey Esc\n" + kQuitYes;
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"KORVANE_MASTER=off"}, {"KORVANE_MASTER="}, {}}) {
    Run(try_service, env);
    EXPECT_EQ(Count("356 16 1 Program"), 0) << (env.empty() ? "unset" : env[0]);
  }
  // A bare Enter never matches a master value, not even 0 (the checksum of nothing).
  Run(kSkipLogo + "key s\nkey Enter\nkey Esc\nkey Esc\n" + kQuitYes, {"KORVANE_MASTER=0"});
  EXPECT_EQ(Count("356 16 1 Program"), 0);

  // Unlocked with a password, the lock key locks at once.
  Configure([](ConfigRecord& r) { r.OptionsLocked = false; });
  Run(kSkipLogo + "key Ctrl-Home\nkey s\nkey Esc\n" + kQuitYes);
  EXPECT_EQ(Count("260 76 0 KORVANE OPTIONS ARE LOCKED!"), 1);
}

}  // namespace
}  // namespace korvane::test
