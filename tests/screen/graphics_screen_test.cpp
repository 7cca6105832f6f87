/*
 * Tests the graphics screen that draws the interface into the emulated machine's video memory. It
 * covers the two built-in fonts, colour normalising, bars, boxes and lines, styled 8-pixel text,
 * the text cursor, 6-pixel small text, scrolling of the output window, the main layout, menu-bar
 * dimming and panel icons. A fixture builds a default machine with a recording host, prepares
 * fonts and starts graphics, then tests read pixels back, render whole frames or inspect the texts
 * reported to the host.
 */
#include "screen/graphics_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "pc/cp437.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"

namespace korvane::screen {
namespace {

// One text as reported to the host, with its text turned from code page 437 into UTF-8 for
// comparison.
struct DrawnText {
  int x, y, style;
  std::string text;
};

class RecordingHost : public pc::NullHost {
 public:
  void TextDrawn(const pc::DrawnText& text) override {
    // Only texts drawn with an advance of 8 are recorded; any others are ignored.
    if (text.advance == 8)
      drawn.push_back({text.x, text.y, text.style, pc::Cp437ToUtf8(text.text)});
  }
  std::vector<DrawnText> drawn;
};

class Screen : public ::testing::Test {
 protected:
  Screen() {
    screen.PrepareFonts(machine);
    screen.InitGraphics(machine);
  }
  int Pixel(int x, int y) { return machine.video().graph().GetPixel(x, y); }
  std::vector<std::uint8_t> Frame() { return machine.video().Render().pixels; }

  RecordingHost host;
  // The machine is given host, so host is declared first to be constructed before it.
  pc::Machine machine{pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host};
  GraphicsScreen screen;
};

TEST(Fonts, GlyphsTheSystemReliesOn) {
  struct Case {
    const char* font;
    int code;
    std::array<std::uint8_t, 8> bytes;
  };
  const Case cases[] = {
      {"8", 0, {0x3C, 0x66, 0xFF, 0xC3, 0xDB, 0xC3, 0xFF, 0x00}},
      {"8", 15, {0xDB, 0xDB, 0x3C, 0xE7, 0x3C, 0xDB, 0xDB, 0x00}},
      {"8", 30, {0x00, 0x00, 0x10, 0x38, 0x7C, 0xFE, 0x00, 0x00}},
      {"8", 31, {0x00, 0x00, 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00}},
      {"8", 255, {0x7E, 0x81, 0xBD, 0xA1, 0xA1, 0xBD, 0x81, 0x7E}},
      {"8", 'A', {0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00}},
      {"8", 'a', {0x00, 0x00, 0x7C, 0x06, 0x7E, 0xC6, 0x7E, 0x00}},
      {"8", ' ', {}},
      {"6", 'A', {0x20, 0x50, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00}},
      {"6", '0', {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70, 0x00}},
      {"6", 0, {}},
      {"6", ' ', {}},
  };
  for (const Case& c : cases) {
    const auto& font = std::string(c.font) == "8" ? assets::kFont8 : assets::kFont6;
    for (int r = 0; r < 8; ++r) {
      // Each glyph is eight bytes, one per row, top bit leftmost; font 8's "A" starts at 65 * 8 =
      // 520.
      EXPECT_EQ(font[c.code * 8 + r], c.bytes[r])
          << "Font" << c.font << " " << c.code << " row " << r;
    }
  }
  // Small glyphs are six pixels wide, so the two lowest bits of every row must be clear.
  for (const std::uint8_t b : assets::kFont6) EXPECT_EQ(b & 0x03, 0);
}

TEST(Colours, NegativeAndLargeColoursWrapToTheirMagnitudeModulo16) {
  const std::pair<int, int> cases[] = {{-4, 4}, {20, 4}, {-15, 15}, {0, 0}, {16, 0}, {-20, 4}};
  // The magnitude is taken modulo 16: -20 gives 20 % 16 = 4, and 16 gives 0.
  for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseColour(in), out) << in;
}

TEST_F(Screen, PrepareFontsFindsTheLetterSlotsAndBuildsTheGreyFont) {
  EXPECT_EQ(screen.GlyphSlotA(), 2799u);
  EXPECT_EQ(screen.WorkBuffer().size(), 16384u);
  // The grey font masks each row with 0x55, keeping alternate pixels: "A" row 4 is FEh, giving
  // 54h.
  EXPECT_EQ(screen.GreyFont8()['A' * 8 + 4], 0xFE & 0x55);
  EXPECT_EQ(screen.GreyFont8()[0 * 8 + 2], 0xFF & 0x55);
}

TEST_F(Screen, DrawBoxHasDoubleSideEdgesAndSingleTopAndBottom) {
  screen.FillBar(machine, 0, 0, 20, 20, 3);
  // Colour 15 fills the inside and colour 0 draws the frame, two pixels wide at the sides and one
  // at top and bottom; the bar of colour 3 outside stays.
  screen.DrawBox(machine, 0, 0, 10, 10, 15, 0);
  for (int i = 0; i <= 10; ++i) {
    for (int x : {0, 1, 9, 10}) EXPECT_EQ(Pixel(x, i), 0) << x << "," << i;
    EXPECT_EQ(Pixel(i, 0), 0);
    EXPECT_EQ(Pixel(i, 10), 0);
  }
  for (int y = 1; y <= 9; ++y) {
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(Pixel(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(Pixel(11, 5), 3);
}

TEST_F(Screen, ColourArgumentsAreNormalised) {
  screen.FillBar(machine, 0, 0, 3, 3, -4);
  screen.DrawLine(machine, 0, 5, 3, 5, 20);
  // Fill -15 becomes 15 and frame -1 becomes 1, seen at the box's left edge x 10.
  screen.DrawBox(machine, 10, 0, 20, 6, -15, -1);
  EXPECT_EQ(Pixel(1, 1), 4);
  EXPECT_EQ(Pixel(2, 5), 4);
  EXPECT_EQ(Pixel(15, 3), 15);
  EXPECT_EQ(Pixel(10, 3), 1);
}

TEST_F(Screen, DrawTextPaintsTheBarThenTheGlyphsInThePairOfTheStyle) {
  screen.SetNormalColours(15, 1);
  screen.SetHighlightColours(14, 4);
  // Style 0 uses the normal pair, 15 on 1; each character is an 8-pixel cell, so "Aa" from x 16
  // covers 16 to 31.
  screen.DrawText(machine, 16, 40, "Aa", 0);
  EXPECT_EQ(Pixel(16, 40), 1);   // "A" row 0 is 38h: background at column 0
  EXPECT_EQ(Pixel(18, 40), 15);  // and foreground at column 2
  EXPECT_EQ(Pixel(31, 47), 1);   // the bar covers both cells
  EXPECT_EQ(Pixel(32, 40), 0);   // and no more
  screen.DrawText(machine, 16, 60, "A", 1);
  EXPECT_EQ(Pixel(18, 60), 14);
  EXPECT_EQ(Pixel(16, 60), 4);
  ASSERT_EQ(host.drawn.size(), 2u);
  EXPECT_EQ(host.drawn[0].text, "Aa");
  EXPECT_EQ(host.drawn[1].style, 1);
}

TEST_F(Screen, GreyStyleKeepsOnlyTheDottedPixelsInTheSameColours) {
  screen.SetNormalColours(15, 1);
  screen.DrawText(machine, 0, 20, "\xDB", 2);  // a full block
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // 0x55 is 01010101, so odd columns get the foreground and even columns the background.
      const bool dot = (0x55 >> (7 - col)) & 1;
      EXPECT_EQ(Pixel(col, 20 + row), dot ? 15 : 1) << col << "," << row;
    }
  }
  screen.DrawText(machine, 0, 40, "\xDB", 3);
  EXPECT_EQ(Pixel(0, 40), 4);  // highlight pair (15, 4)
  EXPECT_EQ(Pixel(1, 40), 15);
}

TEST_F(Screen, TextsLongerThan58CharactersAreCut) {
  screen.SetNormalColours(15, 1);
  const std::string text(59, '\xDB');
  // Only 58 cells are drawn: x 463, the last pixel of cell 57, is set and x 464 keeps its 0.
  screen.DrawText(machine, 0, 100, text, 0);
  EXPECT_EQ(Pixel(58 * 8 - 1, 100), 15);
  EXPECT_EQ(Pixel(58 * 8, 100), 0);
  EXPECT_EQ(host.drawn.back().text.size(), 58u * 3);  // U+2588 is three bytes in UTF-8
  // Each DrawText leaves its glyphs in the library's letter slots.
  EXPECT_EQ(machine.video().graph().DriverImage()[2799 + 8 * 57], 0xFF);
}

TEST_F(Screen, TextCursorInvertsTheCellOrItsLowerHalfAndTwiceRestores) {
  screen.FillBar(machine, 40, 40, 47, 47, 1);
  const auto before = Frame();
  // With false only the lower half flips: rows 44 to 47 go from 1 to 14 (1 XOR 15) while row 43
  // keeps 1; a second call restores the frame, and true flips the whole cell.
  screen.DrawTextCursor(machine, 40, 40, false);
  EXPECT_EQ(Pixel(40, 43), 1);
  EXPECT_EQ(Pixel(47, 44), 14);
  screen.DrawTextCursor(machine, 40, 40, false);
  EXPECT_EQ(Frame(), before);
  screen.DrawTextCursor(machine, 40, 40, true);
  EXPECT_EQ(Pixel(40, 40), 14);
}

TEST_F(Screen, SmallCharsFillOneOrTwoBytesAndKeepTheirNeighbours) {
  // Column 1 of row 1 covers x 8 to 13 from y 18, inside one byte; column 2 covers x 14 to 19,
  // across two bytes, and must not disturb the first.
  screen.DrawSmallChar(machine, 1, 1, '\xDB', false);  // x 8..13: one byte
  for (int x = 8; x <= 13; ++x) EXPECT_EQ(Pixel(x, 18), 14) << x;
  EXPECT_EQ(Pixel(14, 18), 0);
  screen.DrawSmallChar(machine, 2, 1, 'A', false);  // x 14..19: bytes 1 and 2
  EXPECT_EQ(Pixel(13, 18), 14);                     // the first char stays
  EXPECT_EQ(Pixel(16, 18), 14);                     // "A" row 0 is 20h
  EXPECT_EQ(Pixel(14, 18), 0);
  EXPECT_EQ(Pixel(14, 20), 14);  // row 2 is 88h: columns 0 and 4
  EXPECT_EQ(Pixel(18, 20), 14);
  EXPECT_EQ(Pixel(20, 20), 0);
  // Drawn inverted, the glyph's clear pixels take colour 14 and its set ones go clear, only within
  // the six-pixel field.
  screen.DrawSmallChar(machine, 2, 1, 'A', true);
  EXPECT_EQ(Pixel(14, 18), 14);
  EXPECT_EQ(Pixel(16, 18), 0);
  EXPECT_EQ(Pixel(20, 18), 0);  // the 6-pixel field only
  // After drawing, the map mask is back to all four planes and the read map to plane 0.
  EXPECT_EQ(machine.video().planes().MapMask(), 15);
  EXPECT_EQ(machine.video().planes().ReadMap(), 0);
}

TEST_F(Screen, ScrollOutputMovesTextUpARowAndBlanksTheLastRow) {
  screen.DrawMainScreen(machine);
  screen.DrawSmallText(machine, 1, 2, "\xDB\xDB", false);
  screen.DrawSmallText(machine, 80, 22, "\xDB", false);
  screen.ScrollOutput(machine);
  // Text on row 2 moves up a row: y 26 now shows at y 18, and the old row is blank.
  EXPECT_EQ(Pixel(8, 18), 14);
  EXPECT_EQ(Pixel(19, 25), 14);
  EXPECT_EQ(Pixel(8, 26), 0);
  EXPECT_EQ(Pixel(487, 178), 14);  // row 22 moved to row 21
  EXPECT_EQ(Pixel(487, 186), 0);
  EXPECT_EQ(Pixel(4, 100), 15);  // the window frame stays
  EXPECT_EQ(Pixel(491, 100), 15);
}

TEST_F(Screen, MainScreenLayout) {
  screen.DrawMainScreen(machine);
  EXPECT_EQ(Pixel(300, 5), 1);
  EXPECT_EQ(Pixel(300, 12), 0);
  EXPECT_EQ(Pixel(300, 14), 8);
  EXPECT_EQ(Pixel(100, 100), 0);  // output window
  EXPECT_EQ(Pixel(3, 100), 15);
  EXPECT_EQ(Pixel(560, 20), 15);  // status box inside, frame at its edge
  EXPECT_EQ(Pixel(496, 20), 0);
  EXPECT_EQ(Pixel(560, 185), 0);  // fourth quick-key box: frame, inside, frame
  EXPECT_EQ(Pixel(560, 190), 15);
  EXPECT_EQ(Pixel(560, 196), 0);
  EXPECT_EQ(Pixel(560, 198), 8);
}

TEST_F(Screen, DimAndRestoreMenuBarLeaveItAsBeforeWithTheIndicators) {
  screen.DrawMainScreen(machine);
  // A bar of colour 4 in the menu area shows how dimming alters what is already drawn.
  screen.FillBar(machine, 154, 1, 156 + 8 * 8, 10, 4);
  screen.SetNormalColours(0, 15);
  screen.DimMenuBar(machine);
  // Dimming dots the bar: x 156 takes the menu bar's colour 1 while x 157 keeps 4.
  EXPECT_EQ(Pixel(156, 5), 1);
  EXPECT_EQ(Pixel(157, 5), 4);
  screen.RestoreMenuBar(machine, 0, 15);
  EXPECT_EQ(Pixel(156, 5), 4);
  EXPECT_EQ(Pixel(612 + 2, 2), 15);  // padlock row 0 is 3Ch, white on blue
  EXPECT_EQ(Pixel(612, 2), 1);
  EXPECT_EQ(Pixel(628, 2), 15);  // sun row 0 is DBh
  // Restoring also makes the given pair the normal colours.
  EXPECT_EQ(screen.NormalColours(), (ColourPair{0, 15}));
  const auto restored = Frame();
  screen.DimMenuBar(machine);
  screen.RestoreMenuBar(machine, 0, 15);
  // Dimming then restoring again must give back the same frame.
  EXPECT_EQ(Frame(), restored);
}

TEST_F(Screen, PanelIconClearsItsAreaAndDrawsThePictureInOneColour) {
  screen.DrawMainScreen(machine);
  // Colour -4 is normalised to 4; the icon area 522..609 by 84..135 then holds only red and the
  // white background, and kNoPicture leaves it all white.
  screen.ShowPanelIcon(machine, kStopPicture, -4);
  int red = 0;
  for (int y = 84; y <= 135; ++y) {
    for (int x = 522; x <= 609; ++x) {
      const int c = Pixel(x, y);
      ASSERT_TRUE(c == 4 || c == 15) << x << "," << y;
      red += c == 4;
    }
  }
  EXPECT_GT(red, 500);
  screen.ShowPanelIcon(machine, kNoPicture);
  for (int y = 84; y <= 135; ++y) {
    for (int x = 522; x <= 609; ++x) ASSERT_EQ(Pixel(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(Pixel(521, 100), 15);  // the panel around it
  EXPECT_EQ(Pixel(522, 136), 15);
}

}  // namespace
}  // namespace korvane::screen
