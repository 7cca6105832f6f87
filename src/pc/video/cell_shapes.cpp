/*
 * Turns one text cell's block of palette indices from the graphics screen into a single terminal
 * character, looking only at the low four bits of each index. ShapeOfBlock counts colours to find
 * the background. A block of one colour becomes a blank. A block whose other pixels are one
 * colour, filling only thin full rows and/or full columns, becomes a box-drawing character that
 * Junction picks from the edges the line reaches. Anything else becomes an upper half block,
 * coloured by DominantColour for the top and bottom halves.
 */
#include "pc/video/cell_shapes.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

// The upper half block is returned with the top colour as foreground and the bottom colour as
// background.
constexpr char32_t kUpperHalf = U'\u2580';
// Frame lines thinner than this many pixel rows (columns) become box-drawing
// characters; thicker ones are bars and show as half blocks.
constexpr int kMaxLineRows = 2;
constexpr int kMaxLineColumns = 3;

// Box drawing by the directions a frame leaves the cell in.
char32_t Junction(bool left, bool right, bool up, bool down) {
  // With no up or down direction the result is a horizontal line, even when left and right are
  // both false; with no left or right it is a vertical line.
  const bool across = left || right;
  const bool along = up || down;
  if (!along) return U'\u2500';                            // ─
  if (!across) return U'\u2502';                           // │
  if (left && right && up && down) return U'\u253C';       // ┼
  if (left && right) return down ? U'\u252C' : U'\u2534';  // ┬ ┴
  if (up && down) return right ? U'\u251C' : U'\u2524';    // ├ ┤
  if (right) return down ? U'\u250C' : U'\u2514';          // ┌ └
  return down ? U'\u2510' : U'\u2518';                     // ┐ ┘
}

}  // namespace

std::uint8_t DominantColour(const std::uint8_t* pixels, int stride, int width, int height) {
  std::array<int, 16> counts{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ++counts[pixels[y * stride + x] & 0x0F];
  }
  // max_element returns the first of equal counts, so ties go to the lowest colour index.
  const auto most =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  int detail = -1;
  for (int c = 0; c < 16; ++c) {
    // The runner-up colour, with ties again going to the lowest index; it stays -1 when the block
    // has only one colour.
    if (c != most && counts[c] > 0 && (detail < 0 || counts[c] > counts[detail])) detail = c;
  }
  // The runner-up wins when it covers at least an eighth of the block: in an 8 x 4 block of 32
  // pixels, 4 pixels of it are enough and 3 are not.
  if (detail >= 0 && counts[detail] * 8 >= width * height) return static_cast<std::uint8_t>(detail);
  return static_cast<std::uint8_t>(most);
}

CharCell ShapeOfBlock(const std::uint8_t* pixels, int stride, int width, int height) {
  auto at = [&](int x, int y) { return static_cast<std::uint8_t>(pixels[y * stride + x] & 0x0F); };
  std::array<int, 16> counts{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ++counts[at(x, y)];
  }
  const auto bg =
      static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  // A block of one colour is a blank whose foreground and background are both that colour.
  if (counts[bg] == width * height) return {U' ', bg, bg, 0};

  // A frame line: the other pixels, all of one colour, fill whole rows and
  // columns and nothing else.
  int line = -1;
  bool one_line_colour = true;
  // The flag ends true only when exactly one non-background colour occurs: the first such colour
  // sets it true and any later one sets it false. At least one exists here, because the block is
  // not uniform.
  for (int c = 0; c < 16; ++c) {
    if (c == bg || counts[c] == 0) continue;
    one_line_colour = line < 0;
    line = c;
  }
  if (one_line_colour) {
    // The bounds start outside the block, so row1 and col1 stay -1 when no full row or column is
    // found.
    int row0 = height, row1 = -1, col0 = width, col1 = -1;
    for (int y = 0; y < height; ++y) {
      bool full = true;
      for (int x = 0; x < width && full; ++x) full = at(x, y) != bg;
      // Full rows need not be contiguous here; the pixel check below rejects gaps, because every
      // row from row0 to row1 must then be entirely non-background.
      if (full) row0 = std::min(row0, y), row1 = y;
    }
    for (int x = 0; x < width; ++x) {
      bool full = true;
      for (int y = 0; y < height && full; ++y) full = at(x, y) != bg;
      if (full) col0 = std::min(col0, x), col1 = x;
    }
    const int rows = row1 - row0 + 1;
    const int columns = col1 - col0 + 1;
    // There must be at least one full row or column, and a band may be at most kMaxLineRows rows
    // high or kMaxLineColumns columns wide; a band of 3 full rows falls through to half blocks.
    bool only_lines = (row1 >= 0 || col1 >= 0) && (row1 < 0 || rows <= kMaxLineRows) &&
                      (col1 < 0 || columns <= kMaxLineColumns);
    for (int y = 0; y < height && only_lines; ++y) {
      for (int x = 0; x < width && only_lines; ++x) {
        const bool on_line = (y >= row0 && y <= row1) || (x >= col0 && x <= col1);
        // A pixel must differ from the background exactly when it lies in the row band or the
        // column band, so any stray pixel rejects the line shape.
        only_lines = on_line == (at(x, y) != bg);
      }
    }
    if (only_lines) {
      const bool across = row1 >= 0;
      const bool along = col1 >= 0;
      // A horizontal band leaves to the left unless a vertical band touches column 0, and so on
      // for each side. Example: rows 3..4 and columns 0..1 of an 8-row block give left false,
      // right true, up true and down true, which is ├.
      const char32_t ch =
          Junction(across && (!along || col0 > 0), across && (!along || col1 < width - 1),
                   along && (!across || row0 > 0), along && (!across || row1 < height - 1));
      return {ch, static_cast<std::uint8_t>(line), bg, 0};
    }
  }

  // With an odd height the bottom half takes the extra row: 9 rows split into 4 on top and 5
  // below.
  const int half = height / 2;
  const std::uint8_t top = DominantColour(pixels, stride, width, half);
  const std::uint8_t bottom = DominantColour(pixels + half * stride, stride, width, height - half);
  // Halves of the same colour show as a blank rather than a half block.
  if (top == bottom) return {U' ', top, top, 0};
  return {kUpperHalf, top, bottom, 0};
}

}  // namespace pc
