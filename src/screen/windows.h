#pragma once
// Pop-up windows of five fixed shapes and the place that keeps what they cover:
// opening a window stores the screen area under it in the kind's slot, closing
// puts it back. The same place keeps the whole screen while the saver runs.

#include <cstdint>
#include <span>

#include "screen/buffer_place.h"

namespace pc {
class Machine;
}

namespace korvane::screen {

class GraphicsScreen;

enum WindowKind : int {
  kScanOptionsWindow = 0,     // 464 x 184
  kCleanUpOptionsWindow = 1,  // 384 x 96
  kSetUpMenuWindow = 2,       // 128 x 48
  kProgramSetUpWindow = 3,    // 544 x 96
  kVirusListWindow = 4,       // 400 x 68
};

// A kind's shape and where its background is kept.
struct WindowShape {
  int width;           // pixels
  int height;          // pixel rows
  int stored_width;    // bytes per row kept: width / 8 + 2, so any x is covered
  std::uint16_t slot;  // offset of the slot (times 4 in expanded memory and the file)
};
const WindowShape& ShapeOf(WindowKind kind);
// The bytes one plane of a kind's background takes on its way through the
// graphics work buffer to the swap file.
constexpr std::uint32_t PlaneBlockBytes(const WindowShape& shape) {
  return static_cast<std::uint32_t>(shape.stored_width) * static_cast<std::uint32_t>(shape.height);
}

class WindowStore {
 public:
  // In the swap file the whole screen lies at 0, the window slots from here.
  static constexpr std::uint32_t kSwapSlotsAt = 65536;

  WindowStore(pc::Machine& machine, GraphicsScreen& graphics, const BufferPlaceState& place)
      : machine_(machine), graphics_(graphics), place_(place) {}

  // With `save_background`, stores the area the window covers; then sets the
  // dialog colours (black on white, highlight white on black) and draws the
  // kind's frame and texts. Without it only redraws the window.
  void OpenWindow(int x, int y, WindowKind kind, bool save_background);
  // Puts the stored background back; x and y as at opening.
  void CloseWindow(int x, int y, WindowKind kind);

  // With `leave_graphics`: back to text mode with the cursor at the top left
  // (before the DOS shell); nothing is stored. Otherwise stores the whole screen
  // (before the saver); in display memory the drawing then goes to page 1.
  void SaveScreen(bool leave_graphics);
  // With `enter_graphics`: graphics mode again and the empty main screen (the
  // caller redraws the output window and panel). Otherwise brings back the
  // screen stored by SaveScreen(false).
  void RestoreScreen(bool enter_graphics);

  // "F10: Okay" and below it "Esc: Cancel", each in a 104 x 12 button.
  void DrawOkCancel(int x, int y);

 private:
  enum class Direction { kStore, kLoad };
  void MoveWindow(int x, int y, WindowKind kind, Direction direction);
  void MoveScreen(Direction direction);
  void DrawFrame(int x, int y, WindowKind kind);

  pc::Machine& machine_;
  GraphicsScreen& graphics_;
  const BufferPlaceState& place_;
};

}  // namespace korvane::screen
