#pragma once
// The mouse driver's functions as the programs call them (reset, show, hide,
// position and buttons, graphics pointer shape), in the 640 x 200 coordinates of
// the graphics screen. Hosts feed it through the Host* functions and draw the
// pointer from Shape() while PointerVisible().

#include <array>
#include <cstdint>

namespace pc {

// Button bits of a reading.
inline constexpr std::uint16_t kMouseLeft = 0x01;
inline constexpr std::uint16_t kMouseRight = 0x02;
inline constexpr std::uint16_t kMouseMiddle = 0x04;

// A graphics pointer: each pixel is ANDed with the screen mask, then XORed with
// the cursor mask; bit 15 of a row word is the leftmost pixel. The hot spot is the
// pixel of the shape that sits at the pointer position.
struct PointerShape {
  std::array<std::uint16_t, 16> screen_mask{};
  std::array<std::uint16_t, 16> cursor_mask{};
  int hot_x = 0;
  int hot_y = 0;
};

struct MouseReading {
  int x = 0;
  int y = 0;
  std::uint16_t buttons = 0;
};

class Mouse {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;

  Mouse();

  // Function 0: resets the driver (pointer hidden, centred, the driver's own arrow)
  // and tells whether a mouse is there.
  bool Reset();
  int ButtonCount() const { return 2; }
  // Functions 1 and 2: the driver's show counter. The pointer is visible while the
  // counter is 0; each hide takes it one further below, and it never rises above 0.
  void Show();
  void Hide();
  // Function 3: position and buttons. A button pressed and released again since
  // the last reading counts as down once, so a quick click is never missed. Input
  // reaches the driver only while the program waits: a loop that watches for a
  // button to come up waits through the machine (WaitForInput, Delay) between
  // readings.
  MouseReading Read();
  // Function 9: the graphics pointer shape.
  void SetGraphicsPointer(int hot_x, int hot_y, const std::array<std::uint16_t, 16>& screen_mask,
                          const std::array<std::uint16_t, 16>& cursor_mask);

  // Host side.
  // Whether the host has a pointing device at all (without one, Reset answers 0).
  void SetPresent(bool present) { present_ = present; }
  bool Present() const { return present_; }
  // The pointer moved to (x, y), clamped into the screen.
  void HostMoved(int x, int y);
  // The buttons now held (kMouseLeft, ...).
  void HostButtons(std::uint16_t mask);

  // Presentation.
  bool PointerVisible() const { return present_ && show_counter_ == 0; }
  int X() const { return x_; }
  int Y() const { return y_; }
  const PointerShape& Shape() const { return shape_; }
  // Bumped whenever the drawn pointer would change (position while visible,
  // visibility, shape), so hosts redraw only then.
  std::uint64_t Generation() const { return generation_; }

 private:
  bool present_ = true;
  int show_counter_ = -1;
  int x_ = kWidth / 2;
  int y_ = kHeight / 2;
  std::uint16_t held_ = 0;
  std::uint16_t unseen_presses_ = 0;
  PointerShape shape_;
  std::uint64_t generation_ = 0;
};

}  // namespace pc
