/*
 * Draws the mouse pointer straight into the frame's colour indices, clipping each of its 16 by 16
 * pixels to the frame.
 */
#include "pc/host/pointer_overlay.h"

namespace pc {

void DrawPointer(Frame& frame, const Mouse& mouse) {
  if (!mouse.PointerVisible() || frame.width <= 0) return;
  // A frame at least twice the mouse's height draws each shape row on two frame rows; only y is
  // scaled, x is not.
  const int scale_y = frame.height >= 2 * Mouse::kHeight ? 2 : 1;
  const PointerShape& shape = mouse.Shape();
  const int left = mouse.X() - shape.hot_x;
  const int top = (mouse.Y() - shape.hot_y) * scale_y;
  for (int row = 0; row < 16 * scale_y; ++row) {
    const int y = top + row;
    if (y < 0 || y >= frame.height) continue;
    const auto r = static_cast<std::size_t>(row / scale_y);
    const std::uint16_t screen = shape.screen_mask[r];
    const std::uint16_t cursor = shape.cursor_mask[r];
    for (int col = 0; col < 16; ++col) {
      const int x = left + col;
      if (x < 0 || x >= frame.width) continue;
      // Bit 15 of each mask row is the leftmost column.
      const auto bit = static_cast<std::uint16_t>(0x8000 >> col);
      std::uint8_t& p =
          frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                       static_cast<std::size_t>(x)];
      // A clear screen-mask bit sets the pixel to 0; a set cursor-mask bit then flips its low four
      // bits.
      if (!(screen & bit)) p = 0;
      if (cursor & bit) p ^= 0x0F;
    }
  }
}

}  // namespace pc
