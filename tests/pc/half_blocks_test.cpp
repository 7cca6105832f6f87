#include "pc/host/terminal/half_blocks.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(HalfBlocks, KeepTheScreensShapeAndLetThinLinesShow) {
  EXPECT_EQ(HalfBlockSize(80, 24).columns, 64);  // the height limits: 24 rows hold 48 halves
  EXPECT_EQ(HalfBlockSize(80, 24).rows, 24);
  EXPECT_EQ(HalfBlockSize(80, 50).columns, 80);  // the width limits
  EXPECT_EQ(HalfBlockSize(80, 50).rows, 30);

  // A one-pixel yellow line across a blue screen, and a single stray pixel.
  Frame frame{640, 200, std::vector<std::uint8_t>(640 * 200, 1)};
  for (int x = 0; x < 640; ++x) frame.pixels[100 * 640 + static_cast<std::size_t>(x)] = 14;
  frame.pixels[10 * 640 + 10] = 15;
  const CellSize size{80, 25};  // 8 x 4 pixels for each half cell
  const auto cells = ShrinkToHalfBlocks(frame, size);
  ASSERT_EQ(cells.size(), 80u * 25u);
  const HalfBlockCell& on_line = cells[12 * 80 + 40];  // rows 96..99 and 100..103
  EXPECT_EQ(on_line.top, 1);
  EXPECT_EQ(on_line.bottom, 14);
  EXPECT_EQ(cells[1 * 80 + 1].top, 1);  // one pixel of 32 does not show
}

}  // namespace
}  // namespace pc
