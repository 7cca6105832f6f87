#include "screen/windows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "screen/screen_fixture.h"

namespace korvane::screen {
namespace {

using test::ScreenFixture;

pc::MachineProfile Ega64(bool ems) {
  pc::MachineProfile p;
  p.adapter = pc::Adapter::kEga64;
  p.ems_present = ems;
  return p;
}

// A fixture whose windows and screens are kept in `place`.
struct PlaceFixture : ScreenFixture {
  explicit PlaceFixture(BufferPlace place)
      : ScreenFixture("", place == BufferPlace::kVideoMemory
                              ? pc::MachineProfile{}
                              : Ega64(place == BufferPlace::kExpandedMemory)) {
    BufferPlaceState& b = buffer;
    b.Place = place;
    if (place == BufferPlace::kExpandedMemory) InitExpandedMemory(*machine, b);
    if (place == BufferPlace::kSwapFile) CreateSwapFile(*machine, b);
    // Something under every window: text on the main screen, in the output window.
    GraphicsScreen& g = graphics;
    g.SetNormalColours(14, 0);
    for (int row = 0; row < 20; ++row) {
      g.DrawText(*machine, 10 + row, 20 + 8 * row, "the quick brown fox jumps over it", row % 4);
    }
    dialogs.DrawQuickKeys(false);
  }
  // Scribbles over the area of a window, as a dialog would.
  void Scribble(int x, int y, WindowKind kind) {
    const WindowShape& s = ShapeOf(kind);
    for (int i = 0; i < s.width; i += 7) {
      graphics.DrawLine(*machine, x + i, y, x + s.width - 1 - i, y + s.height - 1, i % 16);
    }
  }
};

class WindowPlaces : public ::testing::TestWithParam<BufferPlace> {};

TEST_P(WindowPlaces, NestedWindowsCloseBackToTheExactScreen) {
  PlaceFixture f(GetParam());
  WindowStore& w = f.windows;
  const pc::Frame start = f.Screen();

  // The Set Up menu stays open under the scan options.
  w.OpenWindow(348, 12, kSetUpMenuWindow, true);
  const pc::Frame menu = f.Screen();
  EXPECT_NE(menu.pixels, start.pixels);
  w.OpenWindow(80, 12, kScanOptionsWindow, true);
  f.Scribble(80, 12, kScanOptionsWindow);
  w.CloseWindow(80, 12, kScanOptionsWindow);
  EXPECT_EQ(f.Screen().pixels, menu.pixels);
  w.CloseWindow(348, 12, kSetUpMenuWindow);
  EXPECT_EQ(f.Screen().pixels, start.pixels);

  // The virus list opens over the Clean Up options, at an x off the byte grid.
  w.OpenWindow(148, 12, kCleanUpOptionsWindow, true);
  const pc::Frame clean_up = f.Screen();
  w.OpenWindow(45, 101, kVirusListWindow, true);
  f.Scribble(45, 101, kVirusListWindow);
  w.CloseWindow(45, 101, kVirusListWindow);
  EXPECT_EQ(f.Screen().pixels, clean_up.pixels);
  w.CloseWindow(148, 12, kCleanUpOptionsWindow);
  EXPECT_EQ(f.Screen().pixels, start.pixels);

  // The widest window, as far right as it goes.
  w.OpenWindow(95, 100, kProgramSetUpWindow, true);
  w.CloseWindow(95, 100, kProgramSetUpWindow);
  EXPECT_EQ(f.Screen().pixels, start.pixels);
}

TEST_P(WindowPlaces, TheWholeScreenComesBackAfterDrawingAnywhere) {
  PlaceFixture f(GetParam());
  WindowStore& w = f.windows;
  const pc::Frame start = f.Screen();
  w.SaveScreen(false);
  f.machine->video().graph().ClearViewPort();
  f.graphics.FillBar(*f.machine, 0, 0, 639, 199, 5);
  EXPECT_NE(f.Screen().pixels, start.pixels);
  w.RestoreScreen(false);
  EXPECT_EQ(f.Screen().pixels, start.pixels);
  // Drawing afterwards reaches the shown page again.
  f.graphics.FillBar(*f.machine, 0, 0, 9, 9, 5);
  EXPECT_EQ(f.Screen().pixels[0], 5);
}

INSTANTIATE_TEST_SUITE_P(EachPlace, WindowPlaces,
                         ::testing::Values(BufferPlace::kVideoMemory, BufferPlace::kExpandedMemory,
                                           BufferPlace::kSwapFile),
                         [](const auto& param_info) {
                           switch (param_info.param) {
                             case BufferPlace::kVideoMemory:
                               return "DisplayMemory";
                             case BufferPlace::kExpandedMemory:
                               return "ExpandedMemory";
                             default:
                               return "SwapFile";
                           }
                         });

TEST(Windows, FramesShowTheirTextsAndButtons) {
  ScreenFixture f("");
  WindowStore& w = f.windows;
  w.OpenWindow(80, 12, kScanOptionsWindow, true);
  const pc::Frame frame = f.Screen();
  auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y) * 640 + x]; };
  EXPECT_EQ(at(80, 12), 0);    // the frame
  EXPECT_EQ(at(81, 100), 0);   // the left edge is two pixels thick
  EXPECT_EQ(at(83, 100), 15);  // inside: white
  EXPECT_EQ(at(543, 195), 0);  // the far corner (464 x 184)
  EXPECT_EQ(at(432, 14), 0);   // the Okay button's frame at (x + 352, y + 2)
  EXPECT_EQ(f.graphics.NormalColours(), (ColourPair{0, 15}));
  EXPECT_EQ(f.graphics.HighlightColours(), (ColourPair{15, 0}));
}

TEST(Windows, EveryBackgroundFitsTheWorkBufferOnItsWayToTheSwapFile) {
  // The largest, the scan options window, with room to spare; a window grown
  // past the buffer would fail the build, not overwrite what follows it.
  for (const WindowKind kind : {kScanOptionsWindow, kCleanUpOptionsWindow, kSetUpMenuWindow,
                                kProgramSetUpWindow, kVirusListWindow}) {
    EXPECT_LE(PlaneBlockBytes(ShapeOf(kind)), GraphicsScreen::kWorkBufferBytes) << kind;
  }
  EXPECT_EQ(PlaneBlockBytes(ShapeOf(kScanOptionsWindow)), 11040u);
}

TEST(Windows, TheSwapFileIsUsedAndAFailureIsARunTimeError) {
  PlaceFixture f(BufferPlace::kSwapFile);
  std::filesystem::remove(f.dir / "KORVANE.SWP");
  EXPECT_THROW(f.windows.SaveScreen(false), pc::RunError);
}

}  // namespace
}  // namespace korvane::screen
