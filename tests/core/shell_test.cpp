#include "core/shell.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::TempDir;
using test::TestMachine;
namespace fs = std::filesystem;

struct ShellRun {
  int exit_code;
  std::string console;
  BufferPlace place;
  bool swap_file_left;
  std::uint16_t ems_free;
  std::vector<std::string> screen;  // the text screen at the end
};

// Runs a fresh shell on a fresh machine in `dir`.
ShellRun RunShell(const TempDir& dir, pc::MachineProfile profile,
                  std::vector<std::string> params = {}) {
  TestMachine tm(dir.path(), profile);
  Shell shell(*tm.machine, "korvane", std::move(params));
  const int exit_code = shell.Run();
  return {exit_code,
          tm.host.console,
          shell.toolkit.buffer.Place,
          fs::exists(dir / "KORVANE.SWP"),
          tm.machine->ems().GetPageCounts().value.free,
          tm.machine->ScreenText()};
}

pc::MachineProfile Profile(pc::Adapter adapter, bool ems, std::optional<std::uint64_t> free = {},
                           int dos = 622) {
  pc::MachineProfile p;
  p.adapter = adapter;
  p.ems_present = ems;
  p.free_bytes = free;
  p.dos_major = static_cast<std::uint8_t>(dos / 100);
  p.dos_minor = static_cast<std::uint8_t>(dos % 100);
  return p;
}

TEST(Shell, StartupFailuresAreReportedInBitOrder) {
  TempDir dir;
  const std::string heading = "Sorry. Can't run program.\r\n\r\n";
  const ShellRun both = RunShell(dir, Profile(pc::Adapter::kCga, true, {}, 200));
  EXPECT_EQ(both.console,
            heading + "EGA compatible video adapter required\r\nDOS 2.1 or later required\r\n");
  EXPECT_EQ(both.exit_code, 1);
  EXPECT_EQ(RunShell(dir, Profile(pc::Adapter::kVga, true, {}, 200)).console,
            heading + "DOS 2.1 or later required\r\n");
  EXPECT_EQ(RunShell(dir, Profile(pc::Adapter::kEga64, false, 131071)).console,
            heading + "Insufficient memory for video buffering\r\n");
  EXPECT_FALSE(fs::exists(dir / "KORVANE.CFG"));  // the configuration is never reached
  // DOS 2.10 passes; the service switch skips both checks.
  const ShellRun passed = RunShell(dir, Profile(pc::Adapter::kMda, true, {}, 210), {"/ANYPC"});
  EXPECT_EQ(passed.console, "Creating Configuration File . . .\r\n");
  EXPECT_EQ(passed.exit_code, 0);
}

TEST(Shell, BufferPlaceIsChosenInOrder) {
  TempDir dir;
  ShellRun r = RunShell(dir, Profile(pc::Adapter::kVga, true));
  EXPECT_EQ(r.place, BufferPlace::kVideoMemory);
  r = RunShell(dir, Profile(pc::Adapter::kEga64, true));
  EXPECT_EQ(r.place, BufferPlace::kExpandedMemory);
  EXPECT_EQ(r.ems_free, 64);  // the pages went back at the end
  r = RunShell(dir, Profile(pc::Adapter::kEga64, false, 131072));
  EXPECT_EQ(r.place, BufferPlace::kSwapFile);
  EXPECT_FALSE(r.swap_file_left);
  // Forced expanded memory that is not there: the automatic choice decides.
  r = RunShell(dir, Profile(pc::Adapter::kVga, false), {"/BUFEMS"});
  EXPECT_EQ(r.place, BufferPlace::kVideoMemory);
  // Forced display memory on a 64 KB adapter: likewise.
  r = RunShell(dir, Profile(pc::Adapter::kEga64, false, 131072), {"/BUFVIDEO"});
  EXPECT_EQ(r.place, BufferPlace::kSwapFile);
  r = RunShell(dir, Profile(pc::Adapter::kVga, true), {"/BUFVIDEO"});
  EXPECT_EQ(r.place, BufferPlace::kVideoMemory);
  r = RunShell(dir, Profile(pc::Adapter::kVga, true), {"/BUFDISK"});
  EXPECT_EQ(r.place, BufferPlace::kSwapFile);
  EXPECT_FALSE(r.swap_file_left);
}

TEST(Shell, ARunTimeErrorShowsItsScreenAndStillRemovesTheSwapFile) {
  TempDir dir;
  test::WriteFile(dir / "KORVANE.CFG", "");
  fs::permissions(dir / "KORVANE.CFG", fs::perms::owner_read);
  const ShellRun r = RunShell(dir, Profile(pc::Adapter::kEga64, false));
  EXPECT_FALSE(r.swap_file_left);
  EXPECT_EQ(r.exit_code, 1);
  // The report stands on a cleared text screen.
  EXPECT_EQ(r.screen[0].substr(0, 28), "A DOS RUNTIME ERROR OCCURED!");
  const std::string c = r.console;
  EXPECT_EQ(c.find("Creating Configuration File . . .\r\nA DOS RUNTIME ERROR OCCURED!\r\n\r\n"
                   "Error Address = $"),
            0u)
      << c;
  EXPECT_NE(c.find("\r\nError Code    = 5\r\nDescription   = File access denied\r\n"),
            std::string::npos)
      << c;
}

TEST(Shell, ARefusedConfigurationReportsTheObsoleteFile) {
  TempDir dir;
  test::WriteFile(dir / "KORVANE.CFG", "KV-02.50");
  const ShellRun r = RunShell(dir, Profile(pc::Adapter::kVga, true));
  EXPECT_EQ(r.console,
            "Reading Configuration File . . .\r\nSorry. Can't run program.\r\n\r\n"
            "Obsolete configuration file, use UPDATE utility\r\n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Shell, TheMachineAsksNoShellThatIsGoneForTheScreenText) {
  TempDir dir;
  TestMachine tm(dir.path(), Profile(pc::Adapter::kVga, true));
  {
    Shell shell(*tm.machine, "korvane", {});
    shell.Run();
  }
  // The machine outlives the shell (a host may read the screen at its end): in
  // graphics mode it has no text of its own to give, and no shell to ask.
  tm.machine->video().SetBiosMode(pc::Video::kModeEga640x200);
  EXPECT_EQ(tm.machine->ScreenText(), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvane
