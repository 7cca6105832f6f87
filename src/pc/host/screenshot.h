#pragma once
// Screenshots: a frame of the machine's screen as a PNG in the 16-colour palette,
// and reading a PNG back (tests and tools compare pixels with it).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/video/video.h"

namespace pc {

// Writes the frame one pixel per pixel; each pixel is a palette index. Returns
// what went wrong, empty on success.
std::string WriteScreenshot(const std::string& path, const Frame& frame,
                            const std::array<std::uint32_t, 16>& palette);

// A picture as 0xRRGGBB pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Any PNG file; nullopt when it cannot be read.
std::optional<Picture> ReadPicture(const std::string& path);

}  // namespace pc
