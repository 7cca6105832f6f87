/*
 * Tests the places the screen buffer can be kept: the EGA memory code read from the adapter, a
 * 131072-byte swap file named by full path, and eight pages of expanded memory mapped one half at
 * a time.
 */
#include "screen/buffer_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestMachine;
using test::WriteFile;

TEST(BufferPlace, EgaInformationCodes) {
  TempDir dir;
  const std::pair<pc::Adapter, std::uint8_t> cases[] = {
      {pc::Adapter::kVga, 3},
      {pc::Adapter::kEga, 3},
      {pc::Adapter::kEga64, 0},
      {pc::Adapter::kCga, 0x10},  // no such call: the register stays as it was
  };
  // Each adapter gets its own machine; the CGA case expects 0x10, the value left in the register
  // when the call does not exist.
  for (const auto& [adapter, code] : cases) {
    pc::MachineProfile p;
    p.adapter = adapter;
    TestMachine tm(dir.path(), p);
    EXPECT_EQ(EgaMemoryCode(*tm.machine), code);
  }
}

TEST(BufferPlace, SwapFileIsAFullPathOf131072BytesAndGoesAway) {
  TempDir dir;
  std::filesystem::create_directories(dir / "work");
  TestMachine tm(dir.path());
  tm.machine->dos().ChangeDirectory("WORK");
  BufferPlaceState state;
  state.Place = BufferPlace::kSwapFile;
  CreateSwapFile(*tm.machine, state);
  // The full path is fixed when the file is made, so removal finds it after the current folder
  // changes.
  EXPECT_EQ(state.SwapFileName, "C:\\WORK\\KORVANE.SWP");
  EXPECT_EQ(std::filesystem::file_size(dir / "work/KORVANE.SWP"), 131072u);
  tm.machine->dos().ChangeDirectory("\\");  // later moves do not matter
  RemoveSwapFile(*tm.machine, state);
  EXPECT_FALSE(std::filesystem::exists(dir / "work/KORVANE.SWP"));
}

TEST(BufferPlace, ASwapFileLeftOrPlantedIsReplacedNotWrittenThrough) {
  TempDir dir;
  WriteFile(dir / "victim", "precious");
  // A symlink already at the swap name must be replaced by a real file, leaving the contents of
  // its target untouched.
  std::filesystem::create_symlink(dir / "victim", dir / "KORVANE.SWP");
  TestMachine tm(dir.path());
  BufferPlaceState state;
  state.Place = BufferPlace::kSwapFile;
  CreateSwapFile(*tm.machine, state);
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "KORVANE.SWP"));
  EXPECT_EQ(std::filesystem::file_size(dir / "KORVANE.SWP"), 131072u);
  EXPECT_EQ(ReadFile(dir / "victim"), "precious");
  RemoveSwapFile(*tm.machine, state);
}

TEST(BufferPlace, ExpandedMemoryNeedsEightFreePages) {
  TempDir dir;
  pc::MachineProfile p;
  p.ems_pages = 7;
  TestMachine small(dir.path(), p);
  BufferPlaceState state;
  // Seven free pages are one short of eight, so ExpandedReady stays false.
  InitExpandedMemory(*small.machine, state);
  EXPECT_FALSE(state.ExpandedReady);
  p.ems_pages = 8;
  TestMachine enough(dir.path(), p);
  InitExpandedMemory(*enough.machine, state);
  EXPECT_TRUE(state.ExpandedReady);
  EXPECT_EQ(state.PageFrame, 0xE000);
  // A mark written through half 1 is absent after mapping half 0 and back after remapping half 1,
  // so the two halves are separate pages behind one frame.
  MapExpandedHalf(*enough.machine, state, 1);
  const char mark = 'k';
  enough.machine->ems().WriteFrame(0, &mark, 1);
  MapExpandedHalf(*enough.machine, state, 0);
  char probe = 0;
  enough.machine->ems().ReadFrame(0, &probe, 1);
  EXPECT_EQ(probe, 0);
  MapExpandedHalf(*enough.machine, state, 1);
  enough.machine->ems().ReadFrame(0, &probe, 1);
  EXPECT_EQ(probe, 'k');
  ReleaseExpandedMemory(*enough.machine, state);
  // Releasing gives all eight pages back to the free count.
  EXPECT_EQ(enough.machine->ems().GetPageCounts().value.free, 8);
}

}  // namespace
}  // namespace korvane
