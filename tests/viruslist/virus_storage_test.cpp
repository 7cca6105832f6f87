/*
 * Tests in place edits of the configuration file: a header of 405 bytes followed by 67-byte virus
 * records, numbered from 1. Removing records shifts later ones down and shrinks the file. Writes
 * land at a record's computed offset, and reading past the last record raises a run error.
 * Whole-file backup, restore and delete round-trip the file byte for byte.
 */
#include "viruslist/virus_storage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/config.h"
#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestMachine;
using test::WriteFile;

// Wraps the name in brackets as the identifier, so every test record has a non-empty identifier
// that differs from the others.
VirusRecord Named(const std::string& name) {
  VirusRecord r;
  r.Name = name;
  r.VirusId = "[" + name + "]";
  return r;
}

// A configuration file with the header and records named "R1".."Rn".
class VirusStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.ConfigDir = "C:\\";
    config_.ConfigFileName = "KORVANE.CFG";
  }
  // The optional tail is appended after the last whole record and is not a multiple of 67 bytes.
  void MakeFile(int records, const std::string& tail = "") {
    const auto header = text::ToBytes(DefaultConfigRecord());
    std::string file(header.begin(), header.end());
    for (int i = 1; i <= records; ++i) {
      const auto r = text::ToBytes(Named("R" + std::to_string(i)));
      file.append(r.begin(), r.end());
    }
    WriteFile(dir_ / "KORVANE.CFG", file + tail);
  }
  // Asks the storage code for each name by record number, starting from 1.
  std::vector<std::string> Names(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
      out.push_back(ReadVirusName(config_, static_cast<std::uint16_t>(i)));
    }
    return out;
  }
  std::size_t FileSize() { return ReadFile(dir_ / "KORVANE.CFG").size(); }

  TempDir dir_;
  TestMachine tm_{dir_.path()};
  Config config_{*tm_.machine};
};

// Removing record 2 of 4 leaves the cursor on the record that moved into its place. The count
// drops to 3 and the file loses exactly 67 bytes.
TEST_F(VirusStorageTest, RemovingAMiddleRecordShiftsTheRestDown) {
  MakeFile(4);
  std::uint16_t cursor = 2, count = 4;
  RemoveVirusRecord(config_, cursor, count);
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(FileSize(), 405u + 3 * 67);
  EXPECT_EQ(Names(3), (std::vector<std::string>{"R1", "R3", "R4"}));
}

// With the last record gone, the cursor steps back from 4 to 3 so it stays within the new count.
TEST_F(VirusStorageTest, RemovingTheLastRecordStepsTheCursorBack) {
  MakeFile(4);
  std::uint16_t cursor = 4, count = 4;
  RemoveVirusRecord(config_, cursor, count);
  EXPECT_EQ(cursor, 3);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(FileSize(), 405u + 3 * 67);
  EXPECT_EQ(Names(3), (std::vector<std::string>{"R1", "R2", "R3"}));
}

// Five stray bytes follow record 2. Record 3 is written at offset 405+2×67 and covers them, so the
// file ends exactly at three records. The code starts at 0, so the expected 100 is seen only if
// reading record 4 throws.
TEST_F(VirusStorageTest, AnAppendWritesOverStrayBytesAndReadsBeyondTheEndFail) {
  MakeFile(2, "stray");
  config_.OpenConfigFile();
  WriteVirusRecord(config_.File(), 3, Named("New"));
  VirusRecord r;
  ReadVirusRecord(config_.File(), 3, r);
  EXPECT_EQ(r.VirusId, "[New]");
  std::uint16_t code = 0;
  try {
    ReadVirusRecord(config_.File(), 4, r);
  } catch (const pc::RunError& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 100);
  config_.CloseConfigFile();
  EXPECT_EQ(FileSize(), 405u + 3 * 67);
}

TEST_F(VirusStorageTest, BackupAndRestoreCopyTheWholeFile) {
  // 405+200×67 is 13805 bytes, more than one block, so the copy has to go around its loop more
  // than once.
  MakeFile(200);  // more than one 8192-byte block
  const std::string before = ReadFile(dir_ / "KORVANE.CFG");
  const std::string backup = tm_.machine->dos().FullPath("KORVANE.VLT");
  BackupConfigFile(config_, backup);
  EXPECT_EQ(ReadFile(dir_ / "KORVANE.VLT"), before);
  std::uint16_t cursor = 1, count = 200;
  RemoveVirusRecord(config_, cursor, count);
  RestoreConfigFile(config_, backup);
  EXPECT_EQ(ReadFile(dir_ / "KORVANE.CFG"), before);
  DeleteConfigBackup(config_, backup);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "KORVANE.VLT"));
}

}  // namespace
}  // namespace korvane
