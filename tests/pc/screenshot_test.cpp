/*
 * Writes 640-wide frames of 200 and 400 lines through WriteScreenshot, reads the file back, and
 * checks the size and that each pixel holds the palette colour of its index.
 */
#include "pc/host/screenshot.h"

#include <gtest/gtest.h>

#include "support/process.h"

namespace pc {
namespace {

TEST(Screenshot, WritesThePaletteColoursOnePixelPerPixel) {
  korvane::test::TempDir dir;
  for (const int height : {200, 400}) {
    // Every pixel starts at index 1, so any pixel not set below should read back as that entry's
    // colour, 0x0000AA.
    Frame frame{640, height, std::vector<std::uint8_t>(640 * static_cast<std::size_t>(height), 1)};
    frame.pixels[2 * 640 + 3] = 12;
    frame.pixels[static_cast<std::size_t>(height - 1) * 640 + 639] = 15;
    const std::string path = dir / "shot.png";
    ASSERT_EQ(WriteScreenshot(path, frame, Video::Palette()), "");
    const auto picture = ReadPicture(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, height);
    EXPECT_EQ(picture->At(0, 0), 0x0000AAu);
    EXPECT_EQ(picture->At(3, 2), 0xFF5555u);
    EXPECT_EQ(picture->At(639, height - 1), 0xFFFFFFu);
  }
  // An empty string means success, so writing into a folder that does not exist must return a
  // message.
  EXPECT_NE(
      WriteScreenshot(dir / "missing/shot.png",
                      Frame{640, 200, std::vector<std::uint8_t>(640 * 200)}, Video::Palette()),
      "");
}

}  // namespace
}  // namespace pc
