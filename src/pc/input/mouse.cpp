/*
 * Keeps the mouse driver's state: programs reset, show, hide, read and reshape the pointer, while
 * hosts feed position and buttons. Each change that alters what a host must draw bumps the
 * generation counter. Presses are latched in unseen_presses_ until the next Read, so a click made
 * and released between two readings still shows as down once.
 */
#include "pc/input/mouse.h"

#include <algorithm>

namespace pc {
namespace {

// The driver's own pointer: a white arrow with a black rim, tip at the hot spot.
constexpr PointerShape DefaultPointer() {
  // Draws the arrow row by row. Rows 0 to 10 cover the leftmost row+1 pixels, and rows 2 to 9 also
  // set their inner pixels in the cursor mask. The screen mask is the inverse of the area, so the
  // area is cleared to black and the inner pixels are XORed to white, while pixels outside keep
  // the screen. Example: row 4 has width 5, so area is 0xF800, the screen mask is 0x07FF and
  // inside (columns 1 to 3) is 0x7000.
  PointerShape s;
  constexpr int kRows = 11;
  for (int row = 0; row < 16; ++row) {
    std::uint16_t area = 0;
    std::uint16_t inside = 0;
    if (row < kRows) {
      const int width = row + 1;  // the arrow widens by one pixel a row
      for (int col = 0; col < width; ++col) area |= static_cast<std::uint16_t>(0x8000 >> col);
      if (row > 1 && row < kRows - 1) {
        for (int col = 1; col < width - 1; ++col) {
          inside |= static_cast<std::uint16_t>(0x8000 >> col);
        }
      }
    }
    s.screen_mask[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(~area);
    s.cursor_mask[static_cast<std::size_t>(row)] = inside;
  }
  return s;
}

}  // namespace

Mouse::Mouse() : shape_(DefaultPointer()) {}

bool Mouse::Reset() {
  show_counter_ = -1;
  x_ = kWidth / 2;
  y_ = kHeight / 2;
  unseen_presses_ = 0;
  shape_ = DefaultPointer();
  ++generation_;
  return present_;
}

void Mouse::Show() {
  // The counter rises only while below 0, so showing at 0 changes nothing. The generation moves
  // only on the step that reaches 0 and makes the pointer visible.
  if (show_counter_ < 0 && ++show_counter_ == 0) ++generation_;
}

void Mouse::Hide() {
  // The post-decrement tests the old value, so the generation moves only when leaving 0, the
  // visible state.
  if (show_counter_-- == 0) ++generation_;
}

MouseReading Mouse::Read() {
  if (!present_) return {};
  MouseReading r{x_, y_, static_cast<std::uint16_t>(held_ | unseen_presses_)};
  unseen_presses_ = 0;
  return r;
}

void Mouse::SetGraphicsPointer(int hot_x, int hot_y,
                               const std::array<std::uint16_t, 16>& screen_mask,
                               const std::array<std::uint16_t, 16>& cursor_mask) {
  shape_.hot_x = hot_x;
  shape_.hot_y = hot_y;
  shape_.screen_mask = screen_mask;
  shape_.cursor_mask = cursor_mask;
  ++generation_;
}

void Mouse::HostMoved(int x, int y) {
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  if (PointerVisible()) ++generation_;
}

void Mouse::HostButtons(std::uint16_t mask) {
  // A bit in mask that was not held before is a new press. It stays latched even if the button is
  // already up again when Read comes.
  unseen_presses_ |= static_cast<std::uint16_t>(mask & ~held_);
  held_ = mask;
}

}  // namespace pc
