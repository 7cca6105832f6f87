#include "pc/host/pointer_overlay.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// The shell's arrow: black inside, white rim.
constexpr std::array<std::uint16_t, 16> kScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x000F, 0x0007, 0x007F, 0x103F, 0x383F, 0xFC3F};
constexpr std::array<std::uint16_t, 16> kCursorMask = {
    0xC000, 0xA000, 0x9000, 0x8800, 0x8400, 0x8200, 0x8100, 0x8080,
    0x8040, 0x8020, 0x8010, 0x80F8, 0x9080, 0xA840, 0xC440, 0x03C0};

Frame Filled(int height, std::uint8_t colour) {
  return {640, height, std::vector<std::uint8_t>(640 * static_cast<std::size_t>(height), colour)};
}

std::uint8_t At(const Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
}

TEST(PointerOverlay, AndsWithTheScreenMaskXorsWithTheCursorMaskWhereShown) {
  Mouse mouse;
  mouse.Reset();
  mouse.SetGraphicsPointer(0, 0, kScreenMask, kCursorMask);
  mouse.HostMoved(100, 50);
  Frame frame = Filled(200, 1);
  DrawPointer(frame, mouse);
  EXPECT_EQ(At(frame, 100, 50), 1);  // hidden: nothing drawn

  mouse.Show();
  DrawPointer(frame, mouse);
  EXPECT_EQ(At(frame, 100, 50), 15);  // rim: cleared, then inverted
  EXPECT_EQ(At(frame, 101, 51), 0);   // inside: cleared
  EXPECT_EQ(At(frame, 102, 50), 1);   // beside the tip: the screen stays
  EXPECT_EQ(At(frame, 103, 63), 1);   // a gap in the tail (0x103F, 0xA840)

  // In the 640 x 400 text frame every row of the shape covers two.
  Frame text = Filled(400, 1);
  DrawPointer(text, mouse);
  EXPECT_EQ(At(text, 100, 100), 15);
  EXPECT_EQ(At(text, 100, 101), 15);
  EXPECT_EQ(At(text, 101, 103), 0);

  // At the corner the shape is cut at the frame's edges.
  mouse.HostMoved(639, 199);
  Frame corner = Filled(200, 1);
  DrawPointer(corner, mouse);
  EXPECT_EQ(At(corner, 639, 199), 15);
}

}  // namespace
}  // namespace pc
