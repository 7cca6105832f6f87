#pragma once
// The output window on the graphics screen: cells of the 6 x 8 font in yellow on
// black, written straight into the planes so that every character a program
// prints costs little.

#include "scan/capture.h"

namespace korvane::screen {
class GraphicsScreen;
}

namespace korvane {

class GraphicsOutputView : public OutputView {
 public:
  GraphicsOutputView(pc::Machine& machine, screen::GraphicsScreen& graphics)
      : machine_(machine), graphics_(graphics) {}

  void DrawCell(int column, int row, std::uint8_t ch, bool inverse) override;
  void DrawBlock(int column, int row) override;
  void ClearCells(int column, int row, int count) override;

 private:
  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
};

}  // namespace korvane
