#pragma once
// Fonts and pictures, drawn as text art in assets/ and turned into bytes by the
// build. Glyphs are 8 bytes, byte r is pixel row r (top first), bit 7 the leftmost
// pixel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace assets {

inline constexpr std::size_t kGlyphBytes = 8;
inline constexpr std::size_t kFontBytes = 256 * kGlyphBytes;

// Code page 437 in 8 x 8 cells.
extern const std::array<std::uint8_t, kFontBytes> kFont8;
// Code page 437 in 6 x 8 cells: every glyph in bits 7..2.
extern const std::array<std::uint8_t, kFontBytes> kFont6;

// Nine pictures of 88 x 56 pixels, each 7 rows of 11 cells of 8 x 8 in the glyph
// layout: picture n (1..9) at (n - 1) * 616, cell row r at + r * 88, cell c at + c * 8.
inline constexpr std::size_t kPictureCount = 9;
inline constexpr std::size_t kPictureBytes = 7 * 11 * kGlyphBytes;
extern const std::array<std::uint8_t, kPictureCount * kPictureBytes> kIconSet;

// The emblem: 14 relative moves as 56 decimal digits, each move two digits dx + 20
// and two digits dy + 20.
extern const std::string_view kEmblemPath;
// The product name in block letters on two lines: hexadecimal digit pairs, each one
// column of 8 pixels, bit 0 the top pixel.
extern const std::string_view kNameBlockText1;
extern const std::string_view kNameBlockText2;

}  // namespace assets
