// The library's images: a 4-byte header (width - 1 and height - 1, little-endian),
// then for each row the bytes of planes 0, 1, 2 and 3 (leftmost pixel in bit 7 of
// the first byte), then 2 spare bytes.

#include <algorithm>
#include <cstdlib>

#include "pc/video/graph.h"
#include "pc/video/video.h"

namespace pc {

namespace {
constexpr std::uint32_t kHeaderBytes = 4;
constexpr std::uint32_t kTrailerBytes = 2;

// Rounds up to whole bytes: a width of 10 pixels needs 2 bytes per plane row.
std::uint32_t RowBytes(int width) {
  return static_cast<std::uint32_t>((width + 7) / 8);
}
}  // namespace

// Example: (0,0)-(9,2) is 10 x 3 pixels, giving 4 + 4 * 2 * 3 + 2 = 30 bytes.
std::uint32_t Graph::ImageSize(int x1, int y1, int x2, int y2) {
  const int width = std::abs(x2 - x1) + 1;
  const int height = std::abs(y2 - y1) + 1;
  return kHeaderBytes + 4 * RowBytes(width) * static_cast<std::uint32_t>(height) + kTrailerBytes;
}

bool Graph::GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> image) const {
  const int left = std::min(x1, x2) + view_.x1, top = std::min(y1, y2) + view_.y1;
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  // The size is checked before anything is written, so a short buffer is left untouched.
  if (image.size() < ImageSize(x1, y1, x2, y2)) return false;
  // Zeroing is needed because pixel bits are ORed in below; the spare trailer bytes also stay
  // zero.
  std::fill(image.begin(), image.begin() + ImageSize(x1, y1, x2, y2), std::uint8_t{0});
  // Header: width - 1, then height - 1, each as two little-endian bytes.
  image[0] = static_cast<std::uint8_t>(width - 1);
  image[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  image[2] = static_cast<std::uint8_t>(height - 1);
  image[3] = static_cast<std::uint8_t>((height - 1) >> 8);
  const std::uint32_t row_bytes = RowBytes(width);
  for (int r = 0; r < height; ++r) {
    // Row r starts after the header at r * 4 * row_bytes; plane k's bytes start at k * row_bytes
    // within the row.
    std::uint8_t* row = &image[kHeaderBytes + static_cast<std::uint32_t>(r) * 4 * row_bytes];
    for (int c = 0; c < width; ++c) {
      // Reads the active page without view-port clipping, so off-screen pixels are stored as
      // colour 0.
      const std::uint8_t colour = PixelAt(left + c, top + r);
      const auto bit = static_cast<std::uint8_t>(0x80 >> (c & 7));
      for (std::uint32_t k = 0; k < 4; ++k) {
        if (colour & (1u << k)) row[k * row_bytes + static_cast<std::uint32_t>(c / 8)] |= bit;
      }
    }
  }
  return true;
}

bool Graph::PutImage(int x, int y, std::span<const std::uint8_t> image, PutOp op) {
  if (image.size() < kHeaderBytes) return false;
  // Header values give widths and heights from 1 to 65536.
  const int width = (image[0] | (image[1] << 8)) + 1;
  const int height = (image[2] | (image[3] << 8)) + 1;
  // Checking the buffer against the size the header implies keeps all the row indexing below
  // inside the buffer.
  if (image.size() < ImageSize(0, 0, width - 1, height - 1)) return false;
  const int left = x + view_.x1, top = y + view_.y1;
  const std::uint32_t row_bytes = RowBytes(width);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* row = &image[kHeaderBytes + static_cast<std::uint32_t>(r) * 4 * row_bytes];
    for (int c = 0; c < width; ++c) {
      // Pixels outside the screen or the clipped view port are skipped: neither read nor written.
      if (!Visible(left + c, top + r)) continue;
      const auto bit = static_cast<std::uint8_t>(0x80 >> (c & 7));
      std::uint8_t colour = 0;
      for (std::uint32_t k = 0; k < 4; ++k) {
        if (row[k * row_bytes + static_cast<std::uint32_t>(c / 8)] & bit) {
          colour |= static_cast<std::uint8_t>(1u << k);
        }
      }
      // The screen pixel under the image, used by the XOR, OR and AND operations.
      const std::uint8_t under = PixelAt(left + c, top + r);
      switch (op) {
        case kCopyPut:
          break;
        case kXorPut:
          colour ^= under;
          break;
        case kOrPut:
          colour |= under;
          break;
        case kAndPut:
          colour &= under;
          break;
        case kNotPut:
          // kNotPut inverts the image colour and ignores the screen.
          colour ^= 15;
          break;
      }
      // Plot writes all four planes, so the combined colour fully replaces the pixel.
      Plot(left + c, top + r, colour);
    }
  }
  return true;
}

}  // namespace pc
