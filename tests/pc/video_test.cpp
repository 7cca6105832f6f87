/*
 * Exercises the emulated video adapter. Covers the four-plane memory with its map mask and read
 * map; Graph's pixels, lines, bars, circles, viewports, font text and images in the 640 × 200
 * mode; page choice and rendering to frames; the return to text mode; the text screen's teletype
 * and rendering; and console output reaching the screen. The GraphicsVideo fixture opens graphics
 * on a VGA profile before each test, so g draws into video.planes() and Render shows the result.
 */
#include "pc/video/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/assets.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"

namespace pc {
namespace {

MachineProfile Profile(Adapter adapter) {
  MachineProfile p;
  p.adapter = adapter;
  return p;
}

class GraphicsVideo : public ::testing::Test {
 protected:
  GraphicsVideo() { video.graph().InitGraph(kEga64Driver, 0, ""); }
  Video video{Profile(Adapter::kVga)};
  // Members initialise in declaration order, so g must stay below video for video.graph() to exist
  // when g is bound.
  Graph& g = video.graph();
};

TEST(EgaPlanes, MapMaskChoosesWrittenPlanesAndReadMapTheReadPlane) {
  EgaPlanes planes(0x10000);
  // Mask 0b1010 enables planes 1 and 3, so only they take 0x5A; the read map then picks which
  // plane CpuRead returns.
  planes.SetMapMask(0b1010);
  planes.CpuWrite(100, 0x5A);
  for (std::uint8_t k = 0; k < 4; ++k) {
    planes.SetReadMap(k);
    EXPECT_EQ(planes.CpuRead(100), (k == 1 || k == 3) ? 0x5A : 0) << "plane " << int{k};
  }
  // A string move reads the read plane and writes the enabled planes.
  planes.SetReadMap(3);
  planes.SetMapMask(0b0101);
  // Plane 3 holds 0x5A at offset 100, and mask 0b0101 copies it into planes 0 and 2 while plane 1
  // stays 0.
  planes.CpuMove(200, 100, 1);
  EXPECT_EQ(planes.PlaneByte(0, 200), 0x5A);
  EXPECT_EQ(planes.PlaneByte(1, 200), 0);
  EXPECT_EQ(planes.PlaneByte(2, 200), 0x5A);
  // A800:10 is offset 8000h + 10 in every plane: display page 2.
  planes.SetMapMask(0x0F);
  planes.CpuWrite(0x8000 + 10, 0xC3);
  EXPECT_EQ(planes.PlaneByte(0, 0x800A), 0xC3);
  EXPECT_EQ(planes.PlaneByte(3, 0x800A), 0xC3);
}

TEST(EgaPlanes, StringMovesOntoThemselvesBehaveAsByteMoves) {
  EgaPlanes planes(0x10000);
  planes.SetMapMask(0x0F);
  for (std::uint8_t i = 0; i < 8; ++i) planes.CpuWrite(i, static_cast<std::uint8_t>(i + 1));
  // Down in memory (a scroll up): a plain copy, every enabled plane alike.
  planes.SetReadMap(2);
  // Copying 6 bytes from offset 2 to offset 0 gives bytes 0..5 the values 3..8.
  planes.CpuMove(0, 2, 6);
  for (std::uint8_t k = 0; k < 4; ++k) {
    EXPECT_EQ(planes.PlaneByte(k, 0), 3) << "plane " << int{k};
    EXPECT_EQ(planes.PlaneByte(k, 5), 8) << "plane " << int{k};
  }
  // Up in memory onto itself: the first bytes repeat, as a byte move makes them.
  planes.CpuMove(1, 0, 4);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(planes.PlaneByte(0, i), 3) << "byte " << i;
}

TEST(EgaPlanes, SmallAdapterHasOnePageAndDropsWritesBeyondIt) {
  Video video(Profile(Adapter::kEga64));
  // 64 KiB over four planes leaves 0x4000 bytes per plane. Offset 0x3FFF is the last one that
  // keeps a write, and a read past it gives 0xFF.
  EXPECT_EQ(video.MemoryBytes(), 64u * 1024);
  EXPECT_EQ(video.PageCount(), 1);
  EgaPlanes& planes = video.planes();
  planes.CpuWrite(0x3FFF, 0x11);
  planes.CpuWrite(0x4000, 0x22);
  EXPECT_EQ(planes.CpuRead(0x3FFF), 0x11);
  EXPECT_EQ(planes.CpuRead(0x4000), 0xFF);
  video.graph().SetActivePage(1);
  EXPECT_EQ(video.graph().ActivePage(), 0);
  EXPECT_EQ(Video(Profile(Adapter::kVga)).PageCount(), 4);
}

TEST_F(GraphicsVideo, PixelColourIsOneBitPerPlane) {
  // At 80 bytes per row, pixel (9, 2) lies in byte 2 × 80 + 9 / 8 = 161 under bit 0x80 >> (9 % 8)
  // = 0x40. Colour 0b1011 sets that bit in planes 0, 1 and 3.
  g.PutPixel(9, 2, 0b1011);
  const std::uint32_t offset = 2 * 80 + 1;
  const std::uint8_t bit = 0x80 >> 1;
  EXPECT_EQ(video.planes().PlaneByte(0, offset), bit);
  EXPECT_EQ(video.planes().PlaneByte(1, offset), bit);
  EXPECT_EQ(video.planes().PlaneByte(2, offset), 0);
  EXPECT_EQ(video.planes().PlaneByte(3, offset), bit);
  EXPECT_EQ(g.GetPixel(9, 2), 11);
}

TEST_F(GraphicsVideo, BarLineAndRectangleCoverTheirCornersInclusive) {
  g.SetFillStyle(kSolidFill, 4);
  // Corners are inclusive, so the bar covers columns 3..13 and rows 5..7; point (8, 8) is one row
  // below it.
  g.Bar(13, 5, 3, 7);  // corners in any order
  EXPECT_EQ(g.GetPixel(3, 5), 4);
  EXPECT_EQ(g.GetPixel(13, 7), 4);
  EXPECT_EQ(g.GetPixel(2, 6), 0);
  EXPECT_EQ(g.GetPixel(14, 6), 0);
  EXPECT_EQ(g.GetPixel(8, 8), 0);
  g.SetColor(14);
  g.Rectangle(20, 20, 30, 25);
  EXPECT_EQ(g.GetPixel(20, 20), 14);
  EXPECT_EQ(g.GetPixel(30, 25), 14);
  EXPECT_EQ(g.GetPixel(25, 22), 0);
  g.Line(100, 100, 110, 103);
  EXPECT_EQ(g.GetPixel(100, 100), 14);
  EXPECT_EQ(g.GetPixel(110, 103), 14);
}

TEST_F(GraphicsVideo, ThickLinesAreThreePixelsAcrossTheirMainDirection) {
  g.SetColor(15);
  g.SetLineStyle(kThickWidth);
  // A thick horizontal line covers rows 49..51 and a thick vertical one covers columns 59..61; two
  // pixels off the line stays clear.
  g.Line(10, 50, 40, 50);
  g.Line(60, 10, 60, 40);
  for (int d : {-1, 0, 1}) {
    EXPECT_EQ(g.GetPixel(25, 50 + d), 15);
    EXPECT_EQ(g.GetPixel(60 + d, 25), 15);
  }
  EXPECT_EQ(g.GetPixel(25, 52), 0);
  EXPECT_EQ(g.GetPixel(62, 25), 0);
}

TEST_F(GraphicsVideo, ViewPortOffsetsAndClipsDrawing) {
  g.SetViewPort(100, 50, 199, 99, true);
  g.SetFillStyle(kSolidFill, 2);
  // Coordinates are relative to the viewport's corner and clipped to it, so this bar fills exactly
  // (100, 50) to (199, 99).
  g.Bar(-10, -10, 500, 500);
  g.SetViewPort(0, 0, 639, 199, true);
  EXPECT_EQ(g.GetPixel(100, 50), 2);
  EXPECT_EQ(g.GetPixel(199, 99), 2);
  EXPECT_EQ(g.GetPixel(99, 50), 0);
  EXPECT_EQ(g.GetPixel(200, 99), 0);
  EXPECT_EQ(g.GetPixel(150, 100), 0);
  g.SetViewPort(100, 50, 199, 99, true);
  g.ClearViewPort();
  g.SetViewPort(0, 0, 639, 199, true);
  EXPECT_EQ(g.GetPixel(150, 70), 0);
}

TEST_F(GraphicsVideo, CircleIsFlattenedForTheWideScreenPixels) {
  g.SetColor(9);
  g.Circle(320, 100, 24);
  EXPECT_EQ(g.GetPixel(344, 100), 9);
  EXPECT_EQ(g.GetPixel(296, 100), 9);
  EXPECT_EQ(g.GetPixel(320, 90), 9);  // vertical radius 10
  EXPECT_EQ(g.GetPixel(320, 110), 9);
  EXPECT_EQ(g.GetPixel(320, 100), 0);
}

TEST_F(GraphicsVideo, TextUsesTheFontTableInsideTheDriverImage) {
  const auto image = g.DriverImage();
  const std::uint8_t a[8] = {0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00};
  // The library's 8-byte pattern for "A" sits at offset 2799 of the driver image, so the pattern
  // for "B" follows at 2807.
  const auto found = std::search(image.begin() + 2000, image.begin() + 4096, a, a + 8);
  EXPECT_EQ(found - image.begin(), 2799);
  // Rewriting the "B" slot changes what the library draws for "B".
  std::fill_n(image.begin() + 2799 + 8, 8, std::uint8_t{0x81});
  g.SetColor(12);
  g.OutTextXY(16, 30, "AB");
  EXPECT_EQ(g.GetPixel(16 + 2, 30), 12);  // "A" row 0 is 38h
  EXPECT_EQ(g.GetPixel(16 + 1, 30), 0);
  EXPECT_EQ(g.GetPixel(24, 33), 12);
  EXPECT_EQ(g.GetPixel(31, 33), 12);
  EXPECT_EQ(g.GetPixel(27, 33), 0);
}

TEST_F(GraphicsVideo, ImagesRoundTripAndPutInverted) {
  // For 568 × 12 pixels, 71 bytes per row × 4 planes × 12 rows is 3408, and the size adds six
  // bytes to that.
  EXPECT_EQ(Graph::ImageSize(0, 0, 567, 11), 3414u);
  g.SetColor(5);
  g.Line(3, 1, 12, 1);
  g.PutPixel(5, 3, 10);
  std::vector<std::uint8_t> image(Graph::ImageSize(3, 1, 12, 4));
  ASSERT_TRUE(g.GetImage(3, 1, 12, 4, image));
  // The 10 × 4 area from (3, 1) is copied to (203, 101). The line therefore ends at x = 212, and
  // the pixel from (5, 3) lands at (205, 103).
  g.PutImage(203, 101, image, kCopyPut);
  EXPECT_EQ(g.GetPixel(203, 101), 5);
  EXPECT_EQ(g.GetPixel(212, 101), 5);
  EXPECT_EQ(g.GetPixel(205, 103), 10);
  EXPECT_EQ(g.GetPixel(206, 103), 0);
  // kNotPut writes each colour XOR 15, so 5 becomes 10 and 0 becomes 15.
  g.PutImage(203, 101, image, kNotPut);
  EXPECT_EQ(g.GetPixel(203, 101), 5 ^ 15);
  EXPECT_EQ(g.GetPixel(206, 103), 15);
  EXPECT_EQ(g.GetPixel(213, 103), 0);  // outside the image
}

TEST_F(GraphicsVideo, MalformedImageBuffersAreRefused) {
  std::vector<std::uint8_t> small(Graph::ImageSize(0, 0, 15, 15) - 1);
  EXPECT_FALSE(g.GetImage(0, 0, 15, 15, small));
  std::vector<std::uint8_t> claims_more = {0xFF, 0x00, 0xFF, 0x00, 0, 0};
  // PutImage refuses a buffer too short for the dimensions it states, just as GetImage refuses one
  // byte less than ImageSize.
  EXPECT_FALSE(g.PutImage(0, 0, claims_more, kCopyPut));
}

TEST_F(GraphicsVideo, RenderShowsTheVisualPageAndGenerationMoves) {
  // Drawing on active page 1 while page 0 is shown leaves (7, 3) blank in the frame. Making page 1
  // visual must advance Generation and bring the pixel into the next frame.
  g.SetActivePage(1);
  g.PutPixel(7, 3, 6);
  Frame frame = video.Render();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 200);
  EXPECT_EQ(frame.pixels[3 * 640 + 7], 0);
  const auto before = video.Generation();
  g.SetVisualPage(1);
  EXPECT_GT(video.Generation(), before);
  frame = video.Render();
  EXPECT_EQ(frame.pixels[3 * 640 + 7], 6);
}

TEST(GraphModes, RestoreCrtModeReturnsToTheTextModeInForceAtStartAndClearsIt) {
  Video video(Profile(Adapter::kVga));
  video.SetBiosMode(Video::kModeTextGrey);
  video.text().SetCell(0, 0, TextCell{'x', 0x07});
  // Even with graphics never opened, RestoreCrtMode sets the saved text mode again and clears the
  // screen.
  video.graph().RestoreCrtMode();  // graphics never opened
  EXPECT_EQ(video.BiosMode(), Video::kModeTextGrey);
  EXPECT_EQ(video.text().Cell(0, 0).ch, ' ');
  video.graph().InitGraph(kEga64Driver, 0, "");
  EXPECT_EQ(video.Mode(), VideoMode::kGraphics);
  video.graph().RestoreCrtMode();
  EXPECT_EQ(video.BiosMode(), Video::kModeTextGrey);
  // Adapters without the 640 x 200 colour mode are refused.
  Video cga(Profile(Adapter::kCga));
  // The CGA profile lacks the 640 × 200 colour mode, so InitGraph fails with kGrNotDetected and
  // the mode stays text.
  cga.graph().InitGraph(kEga64Driver, 0, "");
  EXPECT_EQ(cga.graph().Result(), kGrNotDetected);
  EXPECT_EQ(cga.Mode(), VideoMode::kText);
}

TEST(TextScreen, TeletypeHandlesControlsWrapsAndScrolls) {
  TextScreen t;
  // Traced: after the backspace, c overwrites b. The CR returns to column 0, where X replaces a.
  // The tab then moves from column 1 to column 8, where Y goes, and the bell prints nothing.
  for (const char c : std::string_view("ab\bc\rX\n\tY\a")) t.Teletype(static_cast<std::uint8_t>(c));
  EXPECT_EQ(t.Cell(0, 0).ch, 'X');
  EXPECT_EQ(t.Cell(1, 0).ch, 'c');
  EXPECT_EQ(t.Cell(8, 1).ch, 'Y');  // LF alone keeps the column; TAB to column 8
  EXPECT_EQ(t.CursorColumn(), 9);
  EXPECT_EQ(t.CursorRow(), 1);
  t.SetCursor(79, 24);
  t.SetCell(0, 1, TextCell{'Q', 0x1E});
  // Writing in the last cell wraps to a new row and scrolls everything up by one, so Z ends on row
  // 23 and Q on row 0 with its attribute.
  t.Teletype('Z');  // last cell: wraps and scrolls
  EXPECT_EQ(t.Cell(79, 23).ch, 'Z');
  EXPECT_EQ(t.Cell(0, 0).ch, 'Q');
  EXPECT_EQ(t.Cell(0, 0).attr, 0x1E);
  EXPECT_EQ(t.CursorRow(), 24);
  EXPECT_EQ(t.CursorColumn(), 0);
}

TEST(TextScreen, RenderDoublesTheFontAndResolvesAttributes) {
  Video video(Profile(Adapter::kVga));
  video.SetBiosMode(Video::kModeTextColour);
  // "A" in yellow on blue with the blink bit set: blink is not shown as colour.
  video.text().SetCell(2, 1, TextCell{'A', 0x9E});
  video.text().SetCursor(5, 1);
  const Frame frame = video.Render();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y * 640 + x)]; };
  // Cells of 8 × 16 pixels put column 2, row 1 at (16, 16), and the cursor's column 5 at x = 40.
  const int x0 = 16, y0 = 16;
  EXPECT_EQ(at(x0 + 2, y0 + 0), 14);  // row 0 of "A" is 38h, shown on lines 0 and 1
  EXPECT_EQ(at(x0 + 2, y0 + 1), 14);
  EXPECT_EQ(at(x0 + 0, y0 + 0), 1);
  EXPECT_EQ(at(x0 + 0, y0 + 15), 1);
  // Cursor 0607h: lines 12..15 of the cell in the cell's foreground (grey on black).
  EXPECT_EQ(at(40, y0 + 11), 0);
  EXPECT_EQ(at(40, y0 + 12), 7);
  EXPECT_EQ(at(47, y0 + 15), 7);
  video.text().SetCursorShape(TextScreen::kHiddenCursor);
  EXPECT_EQ(video.Render().pixels[static_cast<std::size_t>((y0 + 12) * 640 + 40)], 0);
}

TEST(MachineVideo, ConsoleWritesReachTheTextScreenAndScreenTextIsUtf8) {
  NullHost host;
  Machine machine(MachineProfile{}, Clock(DateTime{}), host);
  // ConsoleWrite hands the bytes to the host unchanged and also draws them on the text screen.
  machine.ConsoleWrite("Reading\r\n\x0F ok");
  EXPECT_EQ(host.console, "Reading\r\n\x0F ok");
  const auto rows = machine.ScreenText();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "Reading" + std::string(73, ' '));
  EXPECT_EQ(rows[1].substr(0, 6), "\u263C ok");
  // With graphics open and a source set, ScreenText returns what the source gives instead of the
  // text rows.
  machine.video().graph().InitGraph(kDetect, 0, "");
  machine.SetScreenTextSource([] { return std::vector<std::string>{"window"}; });
  EXPECT_EQ(machine.ScreenText(), std::vector<std::string>{"window"});
}

}  // namespace
}  // namespace pc
