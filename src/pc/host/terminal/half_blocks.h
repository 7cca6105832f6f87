#pragma once
// The graphics screen in a terminal: the frame shrunk to a grid of cells, each
// showing two pixels, one above the other, as an upper half block in two colours.

#include <cstdint>
#include <vector>

#include "pc/video/video.h"

namespace pc {

struct HalfBlockCell {
  std::uint8_t top = 0;     // palette index of the upper half
  std::uint8_t bottom = 0;  // and of the lower half
};

// The size of the picture in cells for a terminal of `columns` x `rows`: as large
// as fits, keeping the screen's 4:3 shape (a cell being about twice as tall as
// wide).
struct CellSize {
  int columns = 0;
  int rows = 0;
};
CellSize HalfBlockSize(int columns, int rows);

// Each half cell takes the colour most of its pixels have, unless another colour
// covers an eighth of it or more: then that one, so thin lines and letters stay
// visible against their background.
std::vector<HalfBlockCell> ShrinkToHalfBlocks(const Frame& frame, CellSize size);

}  // namespace pc
