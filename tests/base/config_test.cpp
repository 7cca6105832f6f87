/*
 * Checks how Config loads and saves its file, using a temporary host directory that the machine
 * sees as C:\. The cases cover a new file built from defaults and the built-in virus list, an
 * existing file read without change, and a file found only on the DOS search path and saved back
 * there. They also cover the program directory taken from where SCAN.EXE is found, files refused
 * with halt code 255, a read-only file that cannot be replaced, and the file name derived from the
 * program's own name. ConfigTest::Load builds a fresh TestMachine and Config on each call and
 * copies the message table's signature into ExpectedSignature before LoadConfig.
 */
#include "base/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/message_table.h"
#include "support/machine_fixture.h"
#include "viruslist/virus_storage.h"

namespace korvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestMachine;
using test::WriteFile;
namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
 protected:
  // Runs LoadConfig on a fresh machine with `path` as the DOS search path.
  Config& Load(const std::string& search_path = "", const std::string& program = "korvane") {
    // emplace destroys the previous machine and Config, so a second Load within one test starts
    // from scratch.
    tm_.emplace(dir_.path());
    config_.emplace(*tm_->machine);
    const auto sig = MessageSignature();
    // The signature comes from the message table, which reads "KV-03.00". The refused-file test
    // shows that a header with another signature ends the program.
    std::copy(sig.begin(), sig.end(), config_->ExpectedSignature.begin());
    config_->LoadConfig(program, search_path, clean_);
    return *config_;
  }
  std::string Host(const std::string& name) const { return dir_ / name; }
  std::string Console() const { return tm_->host.console; }

  TempDir dir_;
  std::optional<TestMachine> tm_;
  std::optional<Config> config_;
  VirusRecord clean_;
};

// The header a new file starts with, built byte by byte from the field table.
std::string ExpectedNewHeader(const std::string& program_dir) {
  // The new header is 405 bytes. `put` writes a length byte followed by the characters. For
  // example, put(254, "ABC") stores 3 at offset 254 and "ABC" at offsets 255 to 257.
  std::string h(405, '\0');
  auto put = [&](std::size_t at, const std::string& s) {
    h[at] = static_cast<char>(s.size());
    h.replace(at + 1, s.size(), s);
  };
  h.replace(0, 8, "KV-03.00");
  put(8, program_dir);
  put(49, ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF");
  put(90, "NUL");
  put(172, ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF");
  put(213, "NUL");
  put(254, "ABC");
  put(308, "AB");
  put(336, "SCAN.EXE");
  put(349, "NETSCAN.EXE");
  put(362, "CLEAN.EXE");
  h[375] = 16;
  // Byte 377 holds SaverMinutes: the save test writes 7 and reads it back here, and the default 3
  // matches SaverDelay below.
  h[377] = 3;
  h[379] = 23;
  h[397] = 1;  // the sixteenth scan switch
  h[404] = 1;  // the sixth clean switch
  return h;
}

TEST_F(ConfigTest, ANewFileGetsEveryDefaultAndTheBuiltInList) {
  WriteFile(Host("scan.exe"), "");
  Config& c = Load();
  EXPECT_EQ(Console(), "Creating Configuration File . . .\r\n");
  const std::string file = ReadFile(Host("KORVANE.CFG"));
  // 2415 is the 405-byte header plus 30 records of 67 bytes each.
  ASSERT_EQ(file.size(), 2415u);
  EXPECT_EQ(file.substr(0, 405), ExpectedNewHeader("C:\\"));
  for (std::size_t i = 0; i < BuiltInVirusCount; ++i) {
    const auto r = text::ToBytes(BuiltInVirusRecord(BuiltInVirusTable[i]));
    // Built-in record i starts at 405 + 67·i.
    EXPECT_EQ(file.substr(405 + 67 * i, 67), std::string(r.begin(), r.end())) << i;
  }
  EXPECT_EQ(c.ConfigDir, "");  // found nowhere: the current directory
  EXPECT_EQ(c.VirusCount, 30);
  EXPECT_EQ(c.Record.QuickKeyDrives, "AB");  // not padded on creation
  EXPECT_EQ(clean_.Name, "Stoned");
  EXPECT_EQ(clean_.VirusId, "[STONED]");
  EXPECT_EQ(c.ScanDrive, 'A');
  EXPECT_EQ(c.SaverDelay, 3);
  EXPECT_EQ(c.ScanProgramDir, "C:\\");
  EXPECT_EQ(c.CleanProgramDir, "");
}

TEST_F(ConfigTest, AnExistingFileIsReadAndLeftAsItWas) {
  ConfigRecord r = DefaultConfigRecord();
  r.QuickKeyDrives = "C";
  r.LocalDrives = "";
  r.CleanVirusNumber = 2;
  r.SaverMinutes = 0;
  const auto header = text::ToBytes(r);
  VirusRecord v;
  v.Name = "Second";
  v.VirusId = "[TWO]";
  const auto rec = text::ToBytes(v);
  // This file has a header, a first record of 'x' filler, a real second record and 10 stray bytes.
  // CleanVirusNumber 2 selects the second record, which is why clean_ gets "[TWO]".
  const std::string file = std::string(header.begin(), header.end()) + std::string(67, 'x') +
                           std::string(rec.begin(), rec.end()) + std::string(10, 'y');
  WriteFile(Host("korvane.cfg"), file);
  Config& c = Load();
  EXPECT_EQ(Console(), "Reading Configuration File . . .\r\n");
  EXPECT_EQ(ReadFile(Host("korvane.cfg")), file);
  EXPECT_EQ(c.VirusCount, 2);  // the stray ten bytes do not count
  // On creation QuickKeyDrives stays "AB". An existing file's "C" comes back padded to four
  // characters.
  EXPECT_EQ(c.Record.QuickKeyDrives, "C   ");
  EXPECT_EQ(clean_.VirusId, "[TWO]");
  EXPECT_EQ(c.ScanDrive, 'C');  // no local drive: the current drive
  EXPECT_EQ(c.SaverDelay, 0);
}

TEST_F(ConfigTest, AFileOnlyOnThePathIsReadThereAndSavedThere) {
  fs::create_directories(Host("etc/av"));
  const auto header = text::ToBytes(DefaultConfigRecord());
  WriteFile(Host("etc/av/KORVANE.CFG"),
            std::string(header.begin(), header.end()) + std::string(30 * 67, '\0'));
  // The first path entry does not exist. The file is found in the second entry, ConfigDir gains a
  // trailing backslash, and nothing is created in the current directory.
  Config& c = Load("C:\\NOPE;C:\\ETC\\AV");
  EXPECT_EQ(c.ConfigDir, "C:\\ETC\\AV\\");
  EXPECT_FALSE(fs::exists(Host("KORVANE.CFG")));
  c.Record.SaverMinutes = 7;
  c.ConfigChanged = true;
  bool shown = false;
  c.SetSaveStatusDisplay([&] { shown = true; });
  // Saving runs the status callback, clears ConfigChanged, and writes to the directory where the
  // file was found, keeping its length.
  c.SaveConfig(true);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(c.ConfigChanged);
  const std::string saved = ReadFile(Host("etc/av/KORVANE.CFG"));
  EXPECT_EQ(saved.size(), 405u + 30 * 67);
  EXPECT_EQ(saved[377], 7);
}

TEST_F(ConfigTest, ProgramDirOfANewFileIsWhereTheScannerIsFound) {
  fs::create_directories(Host("opt/av/bin"));
  WriteFile(Host("opt/av/bin/SCAN.EXE"), "");
  Config& c = Load("Z:\\NOWHERE;C:\\OPT\\AV\\BIN");
  EXPECT_EQ(c.Record.ProgramDir, "C:\\OPT\\AV\\BIN\\");
  EXPECT_EQ(c.ScanProgramDir, "C:\\OPT\\AV\\BIN\\");
  fs::remove(Host("KORVANE.CFG"));
  // Once the file is removed and the path is empty, SCAN.EXE is not found, so the new file's
  // ProgramDir is empty.
  EXPECT_EQ(Load().Record.ProgramDir, "");
}

TEST_F(ConfigTest, RefusedFilesEndTheProgramWithCode255AndStayUntouched) {
  ConfigRecord old = DefaultConfigRecord();
  old.Signature = {'K', 'V', '-', '0', '2', '.', '5', '0'};
  const auto bytes = text::ToBytes(old);
  // The first case has an older signature. The second has 8 + 396 = 404 bytes, one short of the
  // 405-byte header.
  const std::string cases[] = {
      std::string(bytes.begin(), bytes.end()),
      std::string("KV-03.00") + std::string(396, '\0'),  // one byte short
  };
  for (const auto& contents : cases) {
    WriteFile(Host("KORVANE.CFG"), contents);
    int code = 0;
    try {
      Load();
    } catch (const pc::Halt& h) {
      code = h.exit_code;
    }
    EXPECT_EQ(code, 255);
    EXPECT_EQ(ReadFile(Host("KORVANE.CFG")), contents);
  }
}

TEST_F(ConfigTest, AReadOnlyFileCountsAsMissingAndCannotBeCreated) {
  WriteFile(Host("KORVANE.CFG"), "keep me");
  // FileExists requires both read and write access, so this file counts as missing. Creating it
  // then fails with run error 5, and its contents survive.
  chmod(Host("KORVANE.CFG").c_str(), 0444);
  std::uint16_t code = 0;
  try {
    Load();
  } catch (const pc::RunError& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 5);
  EXPECT_EQ(Console(), "Creating Configuration File . . .\r\n");
  EXPECT_EQ(ReadFile(Host("KORVANE.CFG")), "keep me");
}

TEST(ConfigFileName, ComesFromTheProgramsOwnName) {
  // The name is the last path part up to its first dot, in capitals, cut to eight characters, plus
  // ".CFG". For example, "verylongprogramname" gives "VERYLONG" and "korvane-shell" gives
  // "KORVANE-".
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/local/bin/korvane", "KORVANE.CFG"},  {"build/bin/korvane", "KORVANE.CFG"},
      {"C:\\SHELL\\OTHER.EXE", "OTHER.CFG"},      {"a.b.c", "A.CFG"},
      {"verylongprogramname", "VERYLONG.CFG"},    {"", ".CFG"},
      {"/usr/bin/korvane-shell", "KORVANE-.CFG"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(Config::ConfigFileNameFor(path), name) << path;
}

TEST_F(ConfigTest, AnotherProgramNameLooksForItsOwnFile) {
  // "/opt/other" gives OTHER.CFG, which is then created in the current directory.
  Config& c = Load("", "/opt/other");
  EXPECT_EQ(c.ConfigFileName, "OTHER.CFG");
  EXPECT_TRUE(fs::exists(Host("OTHER.CFG")));
}

}  // namespace
}  // namespace korvane
