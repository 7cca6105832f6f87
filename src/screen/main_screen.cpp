// The main screen's fixed layout, the pictures, and the hatched menu bar.

#include <array>

#include "assets/assets.h"
#include "pc/machine.h"
#include "screen/graphics_screen.h"

namespace korvane::screen {

namespace {
constexpr int kPanelPictureX = 522;
constexpr int kPanelPictureY = 84;
constexpr int kMenuBarRight = 567;
constexpr int kBlockColour = 11;

// A character that is not a hexadecimal digit counts as 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}
}  // namespace

// Each pair of digits is one column, and an odd trailing digit is ignored. For example, "3C" is
// 60, so bits 2 to 5 are set and four squares fill y+8 to y+23. Each column starts 4 pixels right
// of the last, so the squares touch.
void GraphicsScreen::DrawBlockText(pc::Machine& machine, int x, int y, std::string_view hex_text) {
  for (std::size_t i = 0; i + 1 < hex_text.size(); i += 2) {
    const int column = HexDigit(hex_text[i]) * 16 + HexDigit(hex_text[i + 1]);
    const int left = x + 4 * static_cast<int>(i / 2);
    for (int bit = 0; bit < 8; ++bit) {
      if (column & (1 << bit))
        FillBar(machine, left, y + 4 * bit, left + 3, y + 4 * bit + 3, kBlockColour);
    }
  }
}

void GraphicsScreen::DrawIcon(pc::Machine& machine, int x, int y, int picture, int colour) {
  // The white background is drawn for every picture number, so 0 or an out-of-range number leaves
  // a blank area.
  FillBar(machine, x, y, x + 87, y + 51, 15);
  if (picture < 1 || picture > static_cast<int>(assets::kPictureCount)) return;
  machine.video().graph().SetColor(NormaliseColour(colour));
  // A picture is 7 rows of 88 bytes, that is 11 glyphs of 8 bytes per row. Its rows are drawn 8
  // pixels apart, starting 2 pixels above y.
  const std::size_t start = static_cast<std::size_t>(picture - 1) * assets::kPictureBytes;
  for (int row = 0; row < 7; ++row) {
    const auto cells =
        std::span(assets::kIconSet).subspan(start + static_cast<std::size_t>(row) * 88, 88);
    DrawGlyphs(machine, x, y - 2 + 8 * row, cells);
  }
}

void GraphicsScreen::ShowPanelIcon(pc::Machine& machine, int picture, int colour) {
  DrawIcon(machine, kPanelPictureX, kPanelPictureY, picture, colour);
}

void GraphicsScreen::DrawMainScreen(pc::Machine& machine) {
  machine.video().graph().ClearViewPort();
  // This draws the blue title bar over rows 0 to 11 and the grey desktop from row 13. The last of
  // the four quick-key boxes spans 185 to 196.
  FillBar(machine, 0, 0, 639, 11, 1);
  FillBar(machine, 0, 13, 639, 199, 8);
  DrawBox(machine, 3, 16, 492, 196, kOutputBackColour, 15);
  DrawBox(machine, 496, 16, 635, 27, 15, 0);
  DrawBox(machine, 496, 33, 635, 137, 15, 0);
  for (int i = 0; i < 4; ++i) DrawBox(machine, 496, 143 + 14 * i, 635, 154 + 14 * i, 15, 0);
}

void GraphicsScreen::DimMenuBar(pc::Machine& machine) {
  // Only columns 0 to 567 are saved, so the indicators at 612 and 628 are outside the image and
  // must be redrawn. The flag keeps a failed save from being restored.
  menu_bar_saved_ = SaveImage(machine, 0, 0, kMenuBarRight, 11, menu_bar_image_);
  // Vertical blue lines on every second column hatch the bar.
  for (int x = 0; x <= kMenuBarRight + 1; x += 2) DrawLine(machine, x, 0, x, 11, 1);
}

void GraphicsScreen::RestoreMenuBar(pc::Machine& machine, std::uint8_t lock_char,
                                    std::uint8_t changed_char) {
  if (menu_bar_saved_) RestoreImage(machine, 0, 0, menu_bar_image_);
  // The indicators are drawn in white on the bar's blue, and the caller's pairs come back
  // afterwards.
  SaveColours();
  SetNormalColours(15, 1);
  DrawText(machine, kLockIndicatorX, 2,
           std::string_view(reinterpret_cast<const char*>(&lock_char), 1), 0);
  DrawText(machine, kChangedIndicatorX, 2,
           std::string_view(reinterpret_cast<const char*>(&changed_char), 1), 0);
  RestoreColours();
}

}  // namespace korvane::screen
