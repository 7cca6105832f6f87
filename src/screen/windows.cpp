/*
 * Saves and restores what pop-up windows cover, and the whole screen, in one of three places:
 * spare display memory, expanded memory or a swap file, as the buffer place says; with none,
 * nothing is kept. Opening stores the byte columns under the window plane by plane before drawing
 * its frame, and closing copies the same bytes back, so both must get the same x, y and kind.
 * Expanded memory keeps the screen in the half mapped by 0 and window slots in the half mapped by
 * 1; the swap file keeps the screen at offset 0 and the slots from kSwapSlotsAt. SelectPlanes
 * picks the plane to read and write, and every path ends with SelectPlanes(0, 15).
 */
#include "screen/windows.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/text/dos_file.h"
#include "pc/machine.h"
#include "screen/graphics_screen.h"

namespace korvane::screen {
namespace {

// Indexed by WindowKind; stored_width is width / 8 + 2, e.g. 464 / 8 + 2 = 60. Slot 11040 is 60 x
// 184, the scan options' plane block, and 4800 is 50 x 96, the Clean Up block; three kinds share
// slot 0, so storing one overwrites another's background.
constexpr std::array<WindowShape, 5> kShapes = {{
    {464, 184, 60, 0},
    {384, 96, 50, 0},
    {128, 48, 18, 11040},
    {544, 96, 70, 0},
    {400, 68, 52, 4800},
}};

// Every kind's background passes through the work buffer a plane at a time.
static_assert(std::all_of(kShapes.begin(), kShapes.end(), [](const WindowShape& shape) {
  return PlaneBlockBytes(shape) <= GraphicsScreen::kWorkBufferBytes;
}));

// One plane of the whole screen: 80 bytes by 200 rows.
constexpr std::uint32_t kPlaneScreenBytes = 16000;
constexpr std::uint16_t kHeapOverflow = 203;
// Window slots in display memory lie at A800h, the third page.
constexpr std::uint32_t kVideoSlotsAt = 0x8000;

}  // namespace

// No range check: kind must be 0..4.
const WindowShape& ShapeOf(WindowKind kind) {
  return kShapes[static_cast<std::size_t>(kind)];
}

// Storing comes first so the saved bytes are the screen under the window, not its frame.
void WindowStore::OpenWindow(int x, int y, WindowKind kind, bool save_background) {
  if (save_background) MoveWindow(x, y, kind, Direction::kStore);
  DrawFrame(x, y, kind);
}

void WindowStore::CloseWindow(int x, int y, WindowKind kind) {
  MoveWindow(x, y, kind, Direction::kLoad);
}

void WindowStore::MoveWindow(int x, int y, WindowKind kind, Direction direction) {
  const WindowShape& shape = ShapeOf(kind);
  pc::EgaPlanes& planes = machine_.video().planes();
  const auto width = static_cast<std::uint32_t>(shape.stored_width);
  // x is rounded down to a byte and the two spare bytes cover the rest: x 100 with width 464 spans
  // bytes 12..70, inside the 60 kept from byte 12.
  const auto first = static_cast<std::uint32_t>(x / 8);
  const bool store = direction == Direction::kStore;
  auto screen_at = [&](int row) {
    return static_cast<std::uint32_t>(y + row) * pc::Video::kBytesPerRow + first;
  };

  switch (place_.Place) {
    case BufferPlace::kVideoMemory: {
      // Each plane's row goes to the same offset in that plane.
      std::uint32_t offset = kVideoSlotsAt + shape.slot;
      for (int row = 0; row < shape.height; ++row) {
        for (std::uint8_t plane = 0; plane < 4; ++plane) {
          // Reads come from this plane and writes go to it alone, so each byte moves within one
          // plane.
          GraphicsScreen::SelectPlanes(machine_, plane, static_cast<std::uint8_t>(1 << plane));
          for (std::uint32_t i = 0; i < width; ++i) {
            if (store) {
              planes.CpuWrite(offset + i, planes.CpuRead(screen_at(row) + i));
            } else {
              planes.CpuWrite(screen_at(row) + i, planes.CpuRead(offset + i));
            }
          }
        }
        offset += width;
      }
      break;
    }
    case BufferPlace::kExpandedMemory: {
      // Row by row, and within a row plane 0, 1, 2, 3 one after another.
      MapExpandedHalf(machine_, place_, 1);
      pc::Ems& ems = machine_.ems();
      // Four planes per row lie one after another here, so the slot is scaled by 4 and the offset
      // advances after each plane.
      std::size_t offset = 4u * shape.slot;
      std::vector<std::uint8_t> bytes(width);
      for (int row = 0; row < shape.height; ++row) {
        for (std::uint8_t plane = 0; plane < 4; ++plane) {
          GraphicsScreen::SelectPlanes(machine_, plane, static_cast<std::uint8_t>(1 << plane));
          if (store) {
            for (std::uint32_t i = 0; i < width; ++i) bytes[i] = planes.CpuRead(screen_at(row) + i);
            ems.WriteFrame(offset, bytes.data(), width);
          } else {
            ems.ReadFrame(offset, bytes.data(), width);
            for (std::uint32_t i = 0; i < width; ++i) planes.CpuWrite(screen_at(row) + i, bytes[i]);
          }
          offset += width;
        }
      }
      break;
    }
    case BufferPlace::kSwapFile: {
      // One block per plane, planes 3 down to 0, through the work buffer.
      text::DosFile file(machine_.dos());
      file.Assign(place_.SwapFileName);
      file.Reset();
      file.Seek(kSwapSlotsAt + 4u * shape.slot);
      const std::span<std::uint8_t> buffer = graphics_.WorkBuffer();
      const std::uint32_t block = PlaneBlockBytes(shape);
      // A block the buffer cannot hold is not written past its end.
      if (block > buffer.size()) pc::RaiseRunError(kHeapOverflow);
      // Store and load both run the planes 3 down to 0, so each block read back lands in the plane
      // it came from.
      for (int plane = 3; plane >= 0; --plane) {
        GraphicsScreen::SelectPlanes(machine_, static_cast<std::uint8_t>(plane),
                                     static_cast<std::uint8_t>(1 << plane));
        if (store) {
          for (int row = 0; row < shape.height; ++row) {
            for (std::uint32_t i = 0; i < width; ++i) {
              buffer[static_cast<std::uint32_t>(row) * width + i] =
                  planes.CpuRead(screen_at(row) + i);
            }
          }
          file.BlockWrite(buffer.data(), block);
        } else {
          file.BlockRead(buffer.data(), block);
          for (int row = 0; row < shape.height; ++row) {
            for (std::uint32_t i = 0; i < width; ++i) {
              planes.CpuWrite(screen_at(row) + i,
                              buffer[static_cast<std::uint32_t>(row) * width + i]);
            }
          }
        }
      }
      GraphicsScreen::SelectPlanes(machine_, 0, 15);
      file.Close();
      break;
    }
    case BufferPlace::kNone:
      break;
  }
  GraphicsScreen::SelectPlanes(machine_, 0, 15);
}

void WindowStore::SaveScreen(bool leave_graphics) {
  if (leave_graphics) {
    machine_.video().graph().RestoreCrtMode();
    machine_.video().text().SetCursor(0, 0);
    return;
  }
  MoveScreen(Direction::kStore);
}

void WindowStore::RestoreScreen(bool enter_graphics) {
  if (enter_graphics) {
    graphics_.InitGraphics(machine_);
    graphics_.DrawMainScreen(machine_);
    return;
  }
  MoveScreen(Direction::kLoad);
}

void WindowStore::MoveScreen(Direction direction) {
  const bool store = direction == Direction::kStore;
  pc::EgaPlanes& planes = machine_.video().planes();
  switch (place_.Place) {
    case BufferPlace::kVideoMemory: {
      // Page flipping: page 0 stays untouched while page 1 is shown and drawn on.
      pc::Graph& graph = machine_.video().graph();
      // Storing shows and draws on page 1, leaving page 0 intact; loading just returns to page 0.
      const int page = store ? 1 : 0;
      graph.SetActivePage(page);
      graph.SetVisualPage(page);
      break;
    }
    case BufferPlace::kExpandedMemory: {
      MapExpandedHalf(machine_, place_, 0);
      pc::Ems& ems = machine_.ems();
      std::vector<std::uint8_t> bytes(kPlaneScreenBytes);
      for (std::uint8_t plane = 0; plane < 4; ++plane) {
        GraphicsScreen::SelectPlanes(machine_, plane, static_cast<std::uint8_t>(1 << plane));
        // Each plane's 16000 bytes sit at the start of its own expanded-memory page.
        const std::size_t at = static_cast<std::size_t>(plane) * pc::Ems::kPageBytes;
        if (store) {
          for (std::uint32_t i = 0; i < kPlaneScreenBytes; ++i) bytes[i] = planes.CpuRead(i);
          ems.WriteFrame(at, bytes.data(), kPlaneScreenBytes);
        } else {
          ems.ReadFrame(at, bytes.data(), kPlaneScreenBytes);
          for (std::uint32_t i = 0; i < kPlaneScreenBytes; ++i) planes.CpuWrite(i, bytes[i]);
        }
      }
      break;
    }
    case BufferPlace::kSwapFile: {
      text::DosFile file(machine_.dos());
      file.Assign(place_.SwapFileName);
      // No seek: the whole screen fills the file from offset 0, planes 0 to 3, 64000 bytes below
      // kSwapSlotsAt.
      file.Reset();
      // Each plane goes straight between display memory and the file, so the
      // work buffer (perhaps holding a message box's background) is left alone.
      std::vector<std::uint8_t> buffer(kPlaneScreenBytes);
      for (std::uint8_t plane = 0; plane < 4; ++plane) {
        GraphicsScreen::SelectPlanes(machine_, plane, static_cast<std::uint8_t>(1 << plane));
        if (store) {
          for (std::uint32_t i = 0; i < kPlaneScreenBytes; ++i) buffer[i] = planes.CpuRead(i);
          file.BlockWrite(buffer.data(), kPlaneScreenBytes);
        } else {
          file.BlockRead(buffer.data(), kPlaneScreenBytes);
          for (std::uint32_t i = 0; i < kPlaneScreenBytes; ++i) planes.CpuWrite(i, buffer[i]);
        }
      }
      GraphicsScreen::SelectPlanes(machine_, 0, 15);
      file.Close();
      break;
    }
    case BufferPlace::kNone:
      break;
  }
  GraphicsScreen::SelectPlanes(machine_, 0, 15);
}

}  // namespace korvane::screen
