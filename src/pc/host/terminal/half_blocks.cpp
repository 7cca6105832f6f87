/*
 * Scales a palette frame down to two-colour half-block cells. HalfBlockSize picks the largest grid
 * that keeps 4:3. ShrinkToHalfBlocks then maps each cell's upper and lower halves to pixel
 * rectangles and picks one colour for each rectangle.
 */
#include "pc/host/terminal/half_blocks.h"

#include <algorithm>
#include <array>

namespace pc {

CellSize HalfBlockSize(int columns, int rows) {
  // 4:3 with square half cells: height in half cells = 3/4 of the width.
  int width = std::min(columns, rows * 8 / 3);
  width = std::max(width, 0);
  return {width, std::min(rows, width * 3 / 8)};
}

std::vector<HalfBlockCell> ShrinkToHalfBlocks(const Frame& frame, CellSize size) {
  std::vector<HalfBlockCell> cells(static_cast<std::size_t>(std::max(0, size.columns * size.rows)));
  // An empty grid or an empty frame leaves every cell at colour 0.
  if (cells.empty() || frame.width <= 0 || frame.height <= 0) return cells;
  const int halves = size.rows * 2;
  auto colour_of = [&](int x0, int x1, int y0, int y1) {
    std::array<int, 16> counts{};
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Only the low four bits of a pixel count as its colour.
        ++counts[frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                              static_cast<std::size_t>(x)] &
                 0x0F];
      }
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    const int total = (x1 - x0) * (y1 - y0);
    int detail = -1;
    for (int c = 0; c < 16; ++c) {
      // Ties go to the lowest colour index, both for the majority colour and for the runner-up.
      if (counts[c] > 0 && &counts[c] != &*most && (detail < 0 || counts[c] > counts[detail])) {
        detail = c;
      }
    }
    // A line or a letter stroke covers only part of its cell: it shows once it
    // covers an eighth.
    if (detail >= 0 && counts[detail] * 8 >= total) return static_cast<std::uint8_t>(detail);
    return static_cast<std::uint8_t>(most - counts.begin());
  };
  for (int row = 0; row < size.rows; ++row) {
    for (int col = 0; col < size.columns; ++col) {
      const int x0 = col * frame.width / size.columns;
      // The max keeps at least one pixel per cell when the grid is wider than the frame, and the
      // min below keeps the range inside the frame.
      const int x1 = std::max(x0 + 1, (col + 1) * frame.width / size.columns);
      HalfBlockCell& cell = cells[static_cast<std::size_t>(row * size.columns + col)];
      for (int half = 0; half < 2; ++half) {
        const int h = row * 2 + half;
        const int y0 = h * frame.height / halves;
        const int y1 = std::max(y0 + 1, (h + 1) * frame.height / halves);
        (half == 0 ? cell.top : cell.bottom) =
            colour_of(x0, std::min(x1, frame.width), y0, std::min(y1, frame.height));
      }
    }
  }
  return cells;
}

}  // namespace pc
