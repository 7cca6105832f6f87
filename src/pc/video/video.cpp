/*
 * Holds the planes, the text screen and the BIOS mode, and joins their change counters into one
 * generation number. Render first runs any owed drawing, then builds a 640 x 200 frame from the
 * visual page of the planes or a 640 x 400 frame from the text cells, as the mode selects.
 */
#include "pc/video/video.h"

#include <algorithm>

#include "assets/assets.h"

namespace pc {

Video::Video(const MachineProfile& profile)
    : profile_(profile),
      memory_bytes_(profile.VideoMemoryBytes()),
      planes_(memory_bytes_ / 4),
      graph_(*this) {}

std::uint64_t Video::Generation() const {
  // Every term only grows, so the sum rises whenever any part changes. Counting `pending_` shows
  // owed drawing as a change before it is flushed.
  return changes_ + planes_.Changes() + text_.Changes() + pending_;
}

const std::array<std::uint32_t, 16>& Video::Palette() {
  static constexpr std::array<std::uint32_t, 16> kPalette = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kPalette;
}

void Video::SetBiosMode(std::uint8_t mode) {
  switch (mode) {
    case kModeTextGrey:
    case kModeTextColour:
    case kModeTextMono:
      text_.Clear();
      text_.SetCursorShape(mode == kModeTextMono ? 0x0B0C : TextScreen::kNormalCursor);
      break;
    case kModeEga640x200:
      planes_.Clear();
      break;
    // An unknown mode leaves the mode, the page and the counter unchanged.
    default:
      return;
  }
  mode_ = mode;
  visual_page_ = 0;
  ++changes_;
}

int Video::PageCount() const {
  // For example, 10000h plane bytes divided by 4000h gives 4 pages.
  return static_cast<int>(planes_.PlaneBytes() / kPageBytes);
}

void Video::SetVisualPage(int page) {
  if (page < 0 || page >= PageCount() || page == visual_page_) return;
  visual_page_ = page;
  ++changes_;
}

Frame Video::Render() {
  FlushPendingDrawing();
  return Mode() == VideoMode::kGraphics ? RenderGraphics() : RenderText();
}

Frame Video::RenderGraphics() const {
  Frame frame{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight, 0)};
  const std::uint32_t base = static_cast<std::uint32_t>(visual_page_) * kPageBytes;
  for (int y = 0; y < kHeight; ++y) {
    for (int xb = 0; xb < kBytesPerRow; ++xb) {
      const std::uint32_t offset = base + static_cast<std::uint32_t>(y * kBytesPerRow + xb);
      std::uint8_t p[4];
      for (int k = 0; k < 4; ++k) p[k] = planes_.PlaneByte(k, offset);
      std::uint8_t* out = &frame.pixels[static_cast<std::size_t>(y * kWidth + xb * 8)];
      for (int bit = 0; bit < 8; ++bit) {
        const int shift = 7 - bit;
        // Plane 0 gives bit 0 of the palette index and plane 3 gives bit 3. Bit 7 of each byte is
        // the leftmost pixel, so bits set in planes 0 and 2 give index 5.
        out[bit] =
            static_cast<std::uint8_t>(((p[0] >> shift) & 1) | (((p[1] >> shift) & 1) << 1) |
                                      (((p[2] >> shift) & 1) << 2) | (((p[3] >> shift) & 1) << 3));
      }
    }
  }
  return frame;
}

Frame Video::RenderText() const {
  constexpr int kHeightText = 400;
  Frame frame{kWidth, kHeightText, std::vector<std::uint8_t>(kWidth * kHeightText, 0)};
  const bool cursor = text_.CursorVisible();
  // The glyphs have 8 rows, so the cursor lines are clamped to 0-7.
  const int cursor_start = std::min((text_.CursorShape() >> 8) & 0x1F, 7);
  const int cursor_end = std::min(text_.CursorShape() & 0x1F, 7);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      const TextCell cell = text_.Cell(col, row);
      const std::uint8_t fg = cell.attr & 0x0F;
      const std::uint8_t bg = (cell.attr >> 4) & 0x07;
      const bool has_cursor = cursor && col == text_.CursorColumn() && row == text_.CursorRow();
      for (int line = 0; line < 16; ++line) {
        // Each glyph row covers two scan lines, which doubles the font to 16 lines.
        const int glyph_row = line / 2;
        std::uint8_t bits = assets::kFont8[cell.ch * 8u + static_cast<unsigned>(glyph_row)];
        // Cursor rows are filled solid in the cell's foreground colour.
        if (has_cursor && glyph_row >= cursor_start && glyph_row <= cursor_end) bits = 0xFF;
        std::uint8_t* out =
            &frame.pixels[static_cast<std::size_t>((row * 16 + line) * kWidth + col * 8)];
        // The blink bit 7 of the attribute is not used, so the background takes only bits 4-6.
        for (int bit = 0; bit < 8; ++bit) out[bit] = (bits & (0x80 >> bit)) ? fg : bg;
      }
    }
  }
  return frame;
}

}  // namespace pc
