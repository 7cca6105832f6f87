/*
 * Draws the capture's output cells on the graphics screen, on a grid of 6 by 8 pixel cells counted
 * from 1: characters through the screen's small-font call, blocks and cleared runs as filled bars.
 */
#include "scan/output_view.h"

#include "screen/graphics_screen.h"

namespace korvane {
namespace {

using screen::GraphicsScreen;

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

// Columns count from 1, so column 1 sits at the small-font origin and column 3 is 12 pixels to the
// right of it.
int CellX(int column) {
  return GraphicsScreen::kSmallOriginX + kCellWidth * (column - 1);
}
int CellY(int row) {
  return GraphicsScreen::kSmallOriginY + kCellHeight * (row - 1);
}

}  // namespace

void GraphicsOutputView::DrawCell(int column, int row, std::uint8_t ch, bool inverse) {
  graphics_.DrawSmallChar(machine_, column, row, ch, inverse);
}

void GraphicsOutputView::DrawBlock(int column, int row) {
  const int x = CellX(column);
  const int y = CellY(row);
  graphics_.FillBar(machine_, x, y, x + kCellWidth - 1, y + kCellHeight - 1,
                    screen::kOutputTextColour);
}

void GraphicsOutputView::ClearCells(int column, int row, int count) {
  // A count of 0 or less draws nothing, so the bar's right edge never falls left of x.
  if (count <= 0) return;
  const int x = CellX(column);
  const int y = CellY(row);
  graphics_.FillBar(machine_, x, y, x + kCellWidth * count - 1, y + kCellHeight - 1,
                    screen::kOutputBackColour);
}

}  // namespace korvane
