#pragma once
// The EGA/VGA adapter: four bit planes, the registers the programs write, display
// pages, and the 80 x 25 text screen. (Placeholder until the video model lands;
// the presentation interface below is what hosts use.)

#include <array>
#include <cstdint>
#include <vector>

#include "pc/profile.h"

namespace pc {

enum class VideoMode { kText, kGraphics };

// A picture for a host: palette indices row by row. Graphics: 640 x 200, the
// visual page one pixel per pixel. Text: 640 x 400, the 8 x 8 font doubled
// vertically, attributes resolved to colours, the cursor drawn when visible.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class Video {
 public:
  explicit Video(const MachineProfile& profile) : memory_bytes_(profile.VideoMemoryBytes()) {}
  std::uint32_t MemoryBytes() const { return memory_bytes_; }
  // Bumped on every change a host would have to present.
  std::uint64_t Generation() const { return generation_; }
  VideoMode Mode() const { return mode_; }
  Frame Render() const { return Frame{640, 400, std::vector<std::uint8_t>(640 * 400, 0)}; }
  // The default 16-colour palette as 0xRRGGBB.
  static const std::array<std::uint32_t, 16>& Palette() {
    static constexpr std::array<std::uint32_t, 16> kPalette = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kPalette;
  }

 private:
  std::uint32_t memory_bytes_;
  std::uint64_t generation_ = 0;
  VideoMode mode_ = VideoMode::kText;
};

}  // namespace pc
