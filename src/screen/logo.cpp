/*
 * Draws the logo into the output window and then clears that window again. The emblem is a
 * polyline built from two-digit moves in an asset string. The name follows in block letters, then
 * "TM" and the version in the highlight pair. Next it waits for a key or a timeout, discarding
 * keys before and after. Finally it resets the emblem's start position.
 */
#include "screen/logo.h"

#include <string>

#include "assets/assets.h"
#include "pc/machine.h"
#include "screen/graphics_screen.h"

namespace korvane::screen {
namespace {

constexpr int kLogoColour = 11;

// Reads two ASCII decimal digits as a number from 0 to 99.
int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

void Logo::ShowLogo() {
  GraphicsScreen& g = graphics_;
  pc::Machine& m = machine_;
  // The emblem: moves of four digits each, dx + 20 and dy + 20.
  const std::string_view path = assets::kEmblemPath;
  int x = EmblemStartX;
  int y = EmblemStartY;
  // Each group of four digits is one move; a trailing partial group is skipped. For "2418", dx is
  // 4 and dy is -2, so the pen moves 4*4*2 = 32 pixels right and 8 pixels up. The horizontal step
  // is twice the vertical one.
  for (std::size_t at = 0; at + 4 <= path.size(); at += 4) {
    const int nx = x + (TwoDigits(path, at) - 20) * kEmblemScale * 2;
    const int ny = y + (TwoDigits(path, at + 2) - 20) * kEmblemScale;
    g.DrawLine(m, x, y, nx, ny, kLogoColour);
    x = nx;
    y = ny;
  }
  g.DrawBlockText(m, 172, 86, assets::kNameBlockText1);
  g.DrawBlockText(m, 126, 122, assets::kNameBlockText2);
  g.SetHighlightColours(kLogoColour, 0);
  g.DrawText(m, 360, 79, "TM", 1);
  g.DrawText(m, 200, 166, "Version 3.00", 1);

  pc::Keyboard& keyboard = m.keyboard();
  // The flush before the wait stops a key typed earlier from ending it at once, and the flush
  // after discards the key that did end it.
  keyboard.Flush();
  const pc::Millis deadline = m.clock().Now() + kWaitMs;
  while (!keyboard.HasKey() && m.clock().Now() < deadline) m.WaitForInput(deadline);
  keyboard.Flush();

  // Redrawing the output window's box, as the main screen draws it, erases the logo.
  g.DrawBox(m, 3, 16, 492, 196, kOutputBackColour, 15);
  // The start returns to its defaults, so any change a caller made lasts for one showing only.
  EmblemStartX = 184;
  EmblemStartY = 82;
}

}  // namespace korvane::screen
