// The output window's text: the 6 x 8 font written straight into the planes, and
// the scroll by plain moves of plane bytes. Both run for every character an outside
// program prints, so they bypass the graphics library.

#include <array>
#include <cstdint>

#include "assets/assets.h"
#include "pc/machine.h"
#include "screen/graphics_screen.h"

namespace korvane::screen {

namespace {
constexpr std::uint32_t kBytesPerRow = 80;
}  // namespace

void GraphicsScreen::DrawSmallChar(pc::Machine& machine, int column, int row, std::uint8_t ch,
                                   bool inverse) {
  if (column < 1 || column > kOutputColumns || row < 1 || row > kOutputRows) return;
  const int px = kSmallOriginX + (column - 1) * 6;
  const int shift = px % 8;
  const auto byte = static_cast<std::uint32_t>(px / 8);
  const int py = kSmallOriginY + (row - 1) * 8;
  const auto keep = static_cast<std::uint16_t>(~(0xFC00u >> shift));
  const bool two_bytes = shift > 2;
  std::array<std::uint8_t, 8> glyph{};
  // Only plane 3 is read back: the window holds text colour (with plane 3) on black.
  SelectPlanes(machine, 3, static_cast<std::uint8_t>(kOutputTextColour | 8));
  pc::EgaPlanes& planes = machine.video().planes();
  for (int i = 0; i < 8; ++i) {
    auto g = static_cast<std::uint16_t>(assets::kFont6[ch * 8u + static_cast<unsigned>(i)]);
    glyph[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(g & 0xFC);
    if (inverse) g = static_cast<std::uint16_t>(~g & 0xFC);
    const auto bits = static_cast<std::uint16_t>((g << 8) >> shift);
    const std::uint32_t offset = static_cast<std::uint32_t>(py + i) * kBytesPerRow + byte;
    std::uint16_t word = static_cast<std::uint16_t>(planes.CpuRead(offset) << 8);
    if (two_bytes) word = static_cast<std::uint16_t>(word | planes.CpuRead(offset + 1));
    word = static_cast<std::uint16_t>((word & keep) | bits);
    planes.CpuWrite(offset, static_cast<std::uint8_t>(word >> 8));
    if (two_bytes) planes.CpuWrite(offset + 1, static_cast<std::uint8_t>(word));
  }
  SelectPlanes(machine, 0, 15);
  // The cursor's cell is the glyph in the window's colours swapped.
  const char text[1] = {static_cast<char>(ch)};
  pc::DrawnText drawn;
  drawn.x = px;
  drawn.y = py;
  drawn.advance = 6;
  drawn.text = std::string_view(text, 1);
  drawn.glyphs = glyph;
  drawn.fg = inverse ? kOutputBackColour : kOutputTextColour;
  drawn.bg = inverse ? kOutputTextColour : kOutputBackColour;
  drawn.style = inverse ? 1 : 0;
  drawn.column = column - 1;
  drawn.line_columns = kOutputColumns;
  machine.TextDrawn(drawn);
}

void GraphicsScreen::DrawSmallText(pc::Machine& machine, int column, int row, std::string_view text,
                                   bool inverse) {
  for (const char c : text)
    DrawSmallChar(machine, column++, row, static_cast<std::uint8_t>(c), inverse);
}

void GraphicsScreen::ScrollOutput(pc::Machine& machine) {
  SelectPlanes(machine, 3, kOutputTextColour);
  pc::EgaPlanes& planes = machine.video().planes();
  for (std::uint32_t r = 26; r <= 193; ++r)
    planes.CpuMove((r - 8) * kBytesPerRow + 1, r * kBytesPerRow + 1, 60);
  SelectPlanes(machine, 0, 15);
  FillBar(machine, 8, 186, 487, 193, kOutputBackColour);
}

}  // namespace korvane::screen
