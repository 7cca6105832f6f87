// Reading the configuration file of every layout into the current settings record.

#include "update/config_conversion.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace korvane::update {
namespace {

using test::TempDir;
using test::TestMachine;

// A text layout: `settings` value lines, then virus lines.
std::string TextLayout(const std::vector<std::string>& settings,
                       const std::vector<std::string>& viruses) {
  // Lines end in CR LF, as DOS text files do.
  std::string s = "; an old configuration\r\n";
  for (const auto& v : settings) s += v + "\r\n";
  for (const auto& v : viruses) s += v + "\r\n";
  return s;
}

// The 30 settings lines of the oldest layout, with room for the newer ones.
std::vector<std::string> Settings(int variant) {
  // Variant 31 gives 30 lines. From 32 two program names are added (32 lines), and from 35 a
  // password and a lock answer (34 lines).
  std::vector<std::string> s = {"c:\\av\\"};
  if (variant >= 32) s.insert(s.end(), {"myscan.exe", "myclean.exe"});
  if (variant >= 35) s.insert(s.end(), {"pw", "yes"});
  s.insert(s.end(), {"cd", "c", "99", "-5"});
  // Even lines say "no". Odd lines carry spaces and a trailing comment around "yes". The 14th line
  // is "y".
  for (int i = 0; i < 14; ++i) s.push_back(i == 13 ? "y" : (i % 2 ? " yes ; comment" : "no"));
  s.insert(s.end(), {".ovl", "rep.txt", ""});
  for (int i = 0; i < 5; ++i) s.push_back("y");
  s.insert(s.end(), {"33", ".ovx", "nul"});
  return s;
}

// Each call writes the file into a fresh folder that becomes drive C:. Only `state` carries over
// between calls.
ConfigLoad Load(const std::string& bytes, ConfigConversion& state) {
  TempDir dir;
  test::WriteFile(dir / "KORVANE.CFG", bytes);
  TestMachine tm(dir.path());
  return LoadConfiguration(tm.machine->dos(), "C:\\KORVANE.CFG", state);
}

TEST(ConfigConversion, TextLayoutsOfEachVariant) {
  std::vector<std::string> viruses;
  // The spaces before each comma show that the kept name, "VIRUS 33", loses them.
  for (int i = 1; i <= 33; ++i) viruses.push_back("Virus " + std::to_string(i) + "  , X, 100");
  struct Case {
    int variant;
    const char* scan;
    const char* password;
    bool locked;
  };
  // With no program lines in variant 31, the scan program keeps its default name. Variant 35's
  // "yes" lock line sets OptionsLocked.
  for (const Case c : {Case{31, "SCAN.EXE", "", false}, Case{32, "MYSCAN.EXE", "", false},
                       Case{35, "MYSCAN.EXE", "PW", true}}) {
    SCOPED_TRACE(c.variant);
    ConfigConversion state;
    ASSERT_EQ(Load(TextLayout(Settings(c.variant), viruses), state), ConfigLoad::kLoaded);
    const ConfigRecord& r = state.UpdateConfig;
    EXPECT_EQ(std::string(r.Signature.data(), 8), "KV-03.00");
    EXPECT_EQ(r.ProgramDir, "C:\\AV\\");
    EXPECT_EQ(r.ScanProgram, c.scan);
    EXPECT_EQ(r.NetScanProgram, "NETSCAN.EXE");
    EXPECT_EQ(r.Password, c.password);
    EXPECT_EQ(static_cast<bool>(r.OptionsLocked), c.locked);
    EXPECT_EQ(r.LocalDrives, "CD");
    EXPECT_EQ(r.QuickKeyDrives, "C ");
    EXPECT_EQ(r.ColorSetting, 16);  // 99 kept within 0..16
    EXPECT_EQ(r.SaverMinutes, 0);   // -5 kept within 0..60
    // Lines 1-7 to switches 1-7, two new ones off, 8-13 to 10-15; the 14th is automatic Clean Up.
    const bool expected[16] = {false, true, false, true, false, true, false, false,
                               false, true, false, true, false, true, false, true};
    for (std::size_t i = 0; i < 16; ++i)
      EXPECT_EQ(static_cast<bool>(r.ScanSwitches[i]), expected[i]) << i;
    EXPECT_TRUE(r.AutoCleanUp);
    EXPECT_EQ(r.ScanVirusDataFile, "");
    EXPECT_TRUE(r.CleanSwitches[4] && r.CleanSwitches[5]);
    EXPECT_EQ(r.CleanVirusNumber, 33);
    EXPECT_EQ(r.CleanReportFile, "NUL");
    // The selected virus's line, upper-cased, up to its comma.
    EXPECT_EQ(state.OldCleanVirusName, "VIRUS 33");
  }
}

TEST(ConfigConversion, TooFewSettingsLinesCannotBeCorrected) {
  std::vector<std::string> settings = Settings(31);
  // One line fewer than the oldest layout's 30.
  settings.pop_back();
  ConfigConversion state;
  EXPECT_EQ(Load(TextLayout(settings, {"A, 1"}), state), ConfigLoad::kCannotCorrect);
  // An empty file and a partial signature are refused too.
  EXPECT_EQ(Load("", state), ConfigLoad::kCannotCorrect);
  EXPECT_EQ(Load("KV-0", state), ConfigLoad::kCannotCorrect);
}

TEST(ConfigConversion, AMissingFileAndAShortBinaryHeader) {
  TempDir dir;
  TestMachine tm(dir.path());
  ConfigConversion state;
  EXPECT_EQ(LoadConfiguration(tm.machine->dos(), "C:\\NONE.CFG", state), ConfigLoad::kMissing);
  // A 2.50 signature with fewer bytes after it than its record needs must raise run-time error
  // 100.
  test::WriteFile(dir / "KORVANE.CFG", std::string("KV-02.50") + std::string(300, '\0'));
  try {
    LoadConfiguration(tm.machine->dos(), "C:\\KORVANE.CFG", state);
    FAIL() << "a short header must be a run-time error";
  } catch (const pc::RunError& e) {
    EXPECT_EQ(e.code, 100);
  }
}

TEST(ConfigConversion, OldBinaryLayoutKeepsTheRecordsUnwrittenBytes) {
  std::array<std::uint8_t, kConfigRecord250Size> old{};
  std::copy_n("KV-02.50", 8, old.begin());
  // Byte 281 holds the string's length, and its characters follow it.
  old[281] = 2;  // quick-key drives "AB"
  old[282] = 'A';
  old[283] = 'B';
  // Fifteen set flag bytes. The checks below show switches 7 and 8 stay off whatever these say.
  for (std::size_t i = 340; i < 355; ++i) old[i] = 1;
  ConfigRecord r = DefaultConfigRecord();
  // Values other than the defaults show what the conversion overwrites: NetworkDrives is emptied,
  // and QuickKeyDrives keeps the bytes past its new length.
  r.NetworkDrives = "XYZ";
  r.QuickKeyDrives = "ABCD";
  ConvertConfig250(old.data(), r);
  EXPECT_EQ(r.QuickKeyDrives, "AB");
  EXPECT_EQ(r.QuickKeyDrives.bytes()[3], 'C');  // not written by the conversion
  EXPECT_EQ(r.NetworkDrives, "");
  EXPECT_EQ(r.NetScanProgram, "NETSCAN.EXE");
  EXPECT_FALSE(r.ScanSwitches[7] || r.ScanSwitches[8]);
  EXPECT_TRUE(r.ScanSwitches[9] && r.ScanSwitches[15] && r.AutoCleanUp);
}

}  // namespace
}  // namespace korvane::update
