// The steps of an update run apart from the screen: the files beside the
// configuration file, and the backup copy kept only when the new file is written.

#include "update/update_steps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/machine_fixture.h"

namespace korvane::update {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestMachine;
using test::WriteFile;
namespace fs = std::filesystem;

struct RecordedOutput : RunOutput {
  void Write(std::string_view text) override { out += text; }
  void WriteLn(std::string_view text) override { (out += text) += '\n'; }
  void ReportUpdateError(std::string_view message) override { (errors += message) += '\n'; }
  void ShowCount(unsigned) override {}
  void ShowImportedName(std::string_view) override {}
  void Pause(unsigned) override {}
  std::string out;
  std::string errors;
};

TEST(UpdateSteps, TheScratchFileAndTheBackupLieBesideTheConfigurationFile) {
  const RunFiles f = FilesOfRun("C:\\LONG FOLDER NAME\\SUB.DIR\\my.cfg", "D:\\VIRLIST.TXT");
  EXPECT_EQ(f.scratch, "C:\\LONG FOLDER NAME\\SUB.DIR\\MY.$$$");
  EXPECT_EQ(f.backup, "C:\\LONG FOLDER NAME\\SUB.DIR\\MY.BAK");
  EXPECT_EQ(FilesOfRun("KORVANE.CFG", "").backup, "KORVANE.BAK");
}

// An update run on a machine whose drive C: is a fresh folder.
class UpdateRunTest : public ::testing::Test {
 protected:
  TempDir dir;
  TestMachine tm{dir.path()};
  ConfigConversion conversion;
  VirusImport import;
  UpdateRun run{tm.machine->dos(), conversion, import};
};

TEST_F(UpdateRunTest, TheOldFileIsKeptOnlyWhenTheNewOneIsWritten) {
  const RunFiles files = FilesOfRun("C:\\KORVANE.CFG", "C:\\VIRLIST.TXT");
  // A text layout of 31 value lines (the oldest), and a catalogue of one entry.
  std::string old_config;
  for (int i = 0; i < 30; ++i) old_config += "N\r\n";
  old_config += "Stoned, 1\r\n";
  WriteFile(dir / "KORVANE.CFG", old_config);
  WriteFile(dir / "KORVANE.BAK", "an older copy");
  fs::permissions(dir / "KORVANE.BAK", fs::perms(0644));

  WriteFile(dir / "VIRLIST.TXT", "not a catalogue\r\n");
  RecordedOutput failed;
  EXPECT_FALSE(run.Run(files, {}, failed));
  EXPECT_NE(failed.errors.find("is not a virus list"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG"), old_config);
  EXPECT_EQ(ReadFile(dir / "KORVANE.BAK"), "an older copy");

  WriteFile(dir / "VIRLIST.TXT", " V V V\r\nheader\r\nZeta [Z] CLEAN\r\n");
  RecordedOutput done;
  EXPECT_TRUE(run.Run(files, {}, done));
  EXPECT_EQ(done.errors, "");
  EXPECT_EQ(ReadFile(dir / "KORVANE.BAK"), old_config);
  // The older copy's mode stays; a first copy is for the owner alone.
  EXPECT_EQ(fs::status(dir / "KORVANE.BAK").permissions(), fs::perms(0644));
  fs::remove(dir / "KORVANE.BAK");
  RecordedOutput again;
  EXPECT_TRUE(run.Run(files, {}, again));
  EXPECT_EQ(fs::status(dir / "KORVANE.BAK").permissions(), fs::perms(0600));
  EXPECT_EQ(ReadFile(dir / "KORVANE.CFG").size(), 405u + 31 * 67);
  EXPECT_FALSE(fs::exists(dir / "KORVANE.$$$"));
  EXPECT_TRUE(done.out.ends_with(
      "Virus List Successfully Updated!\nOld Configuration File Kept As KORVANE.BAK\n\n"));
}

TEST_F(UpdateRunTest, AWholeCopyBesideTheBackupThatIsNotPutBackIsSaidFirst) {
  WriteFile(dir / "KORVANE.BAK", "an older copy");
  fs::permissions(dir / "KORVANE.BAK", fs::perms(0644));
  // Anyone may have written it: it is not trusted.
  WriteFile(dir / ".KORVANE.BAK.whole", "an older copy and more");
  fs::permissions(dir / ".KORVANE.BAK.whole", fs::perms(0666));
  RecordedOutput out;
  EXPECT_FALSE(run.Run(FilesOfRun("C:\\KORVANE.CFG", "C:\\VIRLIST.TXT"), {}, out));
  EXPECT_TRUE(out.out.starts_with("KORVANE.BAK: the copy an interrupted save left (")) << out.out;
  EXPECT_NE(out.out.find("other users may write to it; it is set aside as"), std::string::npos)
      << out.out;
  EXPECT_EQ(ReadFile(dir / "KORVANE.BAK"), "an older copy");
  EXPECT_EQ(fs::status(dir / "KORVANE.BAK").permissions(), fs::perms(0644));
}

}  // namespace
}  // namespace korvane::update
