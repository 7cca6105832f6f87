#include "pc/video/cell_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pc {
namespace {

// A made-up font: a blank has no pixels, every other character a pattern of its
// own with its top and bottom rows clear.
std::array<std::uint8_t, 8> Glyph(char c) {
  std::array<std::uint8_t, 8> rows{};
  if (c == ' ') return rows;
  for (int i = 1; i < 7; ++i)
    rows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((c * (i + 3)) | 0x10);
  return rows;
}

// "0123456789" over and over, `count` characters.
std::string Digits(int count) {
  std::string digits;
  for (int k = 0; k < count; ++k) digits.push_back(static_cast<char>('0' + k % 10));
  return digits;
}

// A screen drawn as the graphics library draws texts, with the texts noted.
struct Canvas {
  Frame frame{640, 200, std::vector<std::uint8_t>(640 * 200, 0)};
  CellScreen cells;
  std::deque<std::vector<std::uint8_t>> glyphs;  // stays put while noted

  std::uint8_t& Pixel(int x, int y) { return frame.pixels[static_cast<std::size_t>(y * 640 + x)]; }
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Pixel(x, y) = colour;
  }
  void Invert(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Pixel(x, y) = static_cast<std::uint8_t>(15 - Pixel(x, y));
  }
  void Draw(int x, int y, const std::string& text, std::uint8_t fg, std::uint8_t bg, int style = 0,
            int advance = 8, int column = 0, int line_columns = 0) {
    std::vector<std::uint8_t>& bytes = glyphs.emplace_back();
    for (std::size_t k = 0; k < text.size(); ++k) {
      const auto g = Glyph(text[k]);
      for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = advance == 6 ? g[static_cast<std::size_t>(row)] & 0xFC
                                               : g[static_cast<std::size_t>(row)];
        bytes.push_back(bits);
        for (int col = 0; col < advance; ++col) {
          Pixel(x + advance * static_cast<int>(k) + col, y + row) =
              (bits & (0x80 >> col)) ? fg : bg;
        }
      }
    }
    DrawnText drawn;
    drawn.x = x;
    drawn.y = y;
    drawn.advance = advance;
    drawn.text = text;
    drawn.glyphs = bytes;
    drawn.fg = fg;
    drawn.bg = bg;
    drawn.style = style;
    drawn.column = column;
    drawn.line_columns = line_columns;
    cells.Note(drawn);
  }
  // The output window's way: one cell at a time of an 80-column line from x = 8,
  // in the narrower font, yellow on black.
  void DrawLine(int y, const std::string& line) {
    for (std::size_t column = 0; column < line.size(); ++column) {
      Draw(8 + 6 * static_cast<int>(column), y, line.substr(column, 1), 14, 0, 0, 6,
           static_cast<int>(column), 80);
    }
  }
  std::vector<CharCell> Compose() { return cells.Compose(frame); }
  static CharCell At(const std::vector<CharCell>& cells, int col, int row) {
    return cells[static_cast<std::size_t>(row * CellScreen::kColumns + col)];
  }
  // The characters of a row from `col`, `count` of them.
  static std::u32string Row(const std::vector<CharCell>& cells, int row, int col, int count) {
    std::u32string text;
    for (int k = 0; k < count; ++k) text += At(cells, col + k, row).ch;
    return text;
  }
};

TEST(CellScreen, TextsTakeTheCellsNearestTheirPixelPositions) {
  struct Case {
    int x, y;
    int column, row;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{3, 3, 0, 0}, Case{4, 2, 1, 0}, Case{389, 20, 49, 3},
                       Case{502, 131, 63, 16}, Case{616, 188, 77, 24}}) {
    Canvas canvas;
    canvas.Fill(0, 0, 639, 199, 1);
    canvas.Draw(c.x, c.y, "AB", 15, 4);
    const auto cells = canvas.Compose();
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(Canvas::At(cells, c.column, c.row), (CharCell{U'A', 15, 4, kCellText}));
    EXPECT_EQ(Canvas::At(cells, c.column + 1, c.row).ch, U'B');
  }
}

TEST(CellScreen, TheLaterTextWinsASharedCellAndAWindowClosingBringsTheEarlierBack) {
  Canvas canvas;
  canvas.Draw(8, 8, "HELLO", 15, 1);
  canvas.Draw(24, 8, "WORLD", 14, 1);  // over "LLO"
  canvas.Draw(80, 4, "A", 15, 1);
  canvas.Draw(80, 11, "B", 15, 1);  // both nearest row 1; "A" keeps its pixels
  auto cells = canvas.Compose();
  EXPECT_EQ(Canvas::Row(cells, 1, 1, 7), U"HEWORLD");
  EXPECT_EQ(Canvas::At(cells, 3, 1).fg, 14);
  EXPECT_EQ(Canvas::At(cells, 10, 1).ch, U'B');

  // A window over "HEWORLD" with a question in it, then the pixels put back.
  const Frame beneath = canvas.frame;
  canvas.Fill(0, 0, 100, 30, 3);
  canvas.Draw(16, 8, "SURE?", 0, 3);
  cells = canvas.Compose();
  EXPECT_EQ(Canvas::Row(cells, 1, 1, 7), U" SURE? ");
  EXPECT_EQ(Canvas::At(cells, 1, 1), (CharCell{U' ', 3, 3, 0}));
  canvas.frame = beneath;
  cells = canvas.Compose();
  EXPECT_EQ(Canvas::Row(cells, 1, 1, 7), U"HEWORLD");

  // The same text drawn highlighted and back: the latest look that is shown counts.
  canvas.Draw(8, 8, "HE", 15, 4, 1);
  EXPECT_EQ(Canvas::At(canvas.Compose(), 1, 1).marks, kCellText | kCellHighlighted);
  canvas.Draw(8, 8, "HE", 15, 1);
  EXPECT_EQ(Canvas::At(canvas.Compose(), 1, 1).marks, kCellText);
}

TEST(CellScreen, ABlankOfAClosedWindowOverAGapDoesNotTakeTheCellOfATextBackBeneathIt) {
  Canvas canvas;
  // A line of the narrower font, a character a cell: "k" is in cell 11, its pixels
  // at x = 68, and the pixels of cell 11 a gap after the line's end.
  const std::string line = "abcdefghijkl";
  canvas.DrawLine(16, line);
  EXPECT_EQ(Canvas::Row(canvas.Compose(), 2, 1, 12), U"abcdefghijkl");
  // A window over the end of the line, with a blank in cell 11 (black on white).
  const Frame beneath = canvas.frame;
  canvas.Fill(60, 8, 200, 40, 15);
  canvas.Draw(88, 12, " ", 0, 15);
  EXPECT_EQ(Canvas::At(canvas.Compose(), 11, 2), (CharCell{U' ', 0, 15, kCellText}));
  // Closed: the blank's block is black again, as an inverted blank would be.
  canvas.frame = beneath;
  EXPECT_EQ(Canvas::Row(canvas.Compose(), 2, 1, 12), U"abcdefghijkl");
}

TEST(CellScreen, ATextBeneathTheOpenWindowOutlivesTheTextsOfWindowsClosedLongAgo) {
  Canvas canvas;
  // Windows closed long ago drew texts at some thousands of positions (not yet
  // too many to keep).
  for (int y = 0; y < 80; ++y) canvas.Draw(100, y, std::string(50, 'o'), 15, 1);
  canvas.Compose();
  canvas.Fill(0, 0, 639, 199, 0);
  canvas.Compose();
  // Then a text, and a window over it.
  canvas.Draw(8, 160, "BENEATH", 14, 0);
  EXPECT_EQ(Canvas::Row(canvas.Compose(), 20, 1, 7), U"BENEATH");
  const Frame beneath = canvas.frame;
  canvas.Fill(0, 150, 300, 180, 15);
  for (int y = 152; y < 176; y += 8) canvas.Draw(4, y, std::string(37, 'w'), 0, 15);
  canvas.Compose();
  canvas.frame = beneath;  // closed
  EXPECT_EQ(Canvas::Row(canvas.Compose(), 20, 1, 7), U"BENEATH");
}

TEST(CellScreen, SelectionsCursorsAndDimmedTextsStayTellable) {
  struct Case {
    const char* what;
    std::function<void(Canvas&)> change;  // applied to "X" drawn at (8, 8) in 14 on 1
    CharCell want;                        // '?': the text is gone, the cell shows pixels
  };
  const std::vector<Case> cases = {
      {"as drawn", [](Canvas&) {}, {U'X', 14, 1, kCellText}},
      {"inverted",
       [](Canvas& c) { c.Invert(8, 8, 15, 15); },
       {U'X', 1, 14, kCellText | kCellInverted}},
      {"lower half inverted",
       [](Canvas& c) { c.Invert(8, 12, 15, 15); },
       {U'X', 14, 1, kCellText | kCellUnderlined}},
      {"every other column painted",
       [](Canvas& c) {
         for (int x = 8; x < 16; x += 2) c.Fill(x, 8, x, 15, 1);
       },
       {U'X', 14, 1, kCellText | kCellGreyed}},
      {"half covered by a window", [](Canvas& c) { c.Fill(12, 0, 40, 30, 3); }, {U'?'}},
      {"painted over", [](Canvas& c) { c.Fill(8, 8, 15, 15, 1); }, {U' ', 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas;
    canvas.Fill(0, 0, 639, 199, 1);
    canvas.Draw(8, 8, "X", 14, 1);
    c.change(canvas);
    const CharCell got = Canvas::At(canvas.Compose(), 1, 1);
    if (c.want.ch != U'?') {
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_EQ(got.marks & kCellText, 0);
    }
  }
  Canvas canvas;
  canvas.Draw(8, 8, "G", 7, 0, 2);
  EXPECT_EQ(Canvas::At(canvas.Compose(), 1, 1).marks, kCellText | kCellGreyed);
}

TEST(CellScreen, ALineOfANarrowerFontKeepsACellPerCharacterAsFarAsItsPixelsReach) {
  Canvas canvas;
  canvas.DrawLine(18, Digits(80));
  const auto cells = canvas.Compose();
  EXPECT_EQ(Canvas::Row(cells, 2, 1, 12), U"012345678901");
  EXPECT_EQ(Canvas::At(cells, 60, 2).ch, U'9');  // the 60th character, where the pixels end
  EXPECT_NE(Canvas::At(cells, 61, 2).marks & kCellText, kCellText);
}

TEST(CellScreen, TheWideLayoutGivesEachCharacterOfALineACellAndMovesWhatIsRightOfIt) {
  Canvas canvas;
  // Before any line, the wide layout is the 80 columns.
  EXPECT_EQ(canvas.cells.Columns(true), 80);
  canvas.DrawLine(18, Digits(80));
  canvas.Fill(490, 0, 491, 199, 15);      // the window's right edge, in cell 61
  canvas.Draw(600, 40, "PANEL", 15, 1);   // right of the lines: moves over
  canvas.Draw(440, 56, "ACROSS", 15, 1);  // starts left of the edge: stays whole
  ASSERT_EQ(canvas.cells.Columns(true), 100);
  const auto cells = canvas.cells.Compose(canvas.frame, true);
  ASSERT_EQ(cells.size(), 100u * 25u);
  const auto row = [&](int r, int col, int count) {
    std::u32string text;
    for (int k = 0; k < count; ++k) text += cells[static_cast<std::size_t>(r * 100 + col + k)].ch;
    return text;
  };
  std::u32string digits;
  for (int k = 0; k < 80; ++k) digits += static_cast<char32_t>(U'0' + k % 10);
  EXPECT_EQ(row(2, 1, 80), digits);
  EXPECT_EQ(row(5, 95, 5), U"PANEL");
  EXPECT_EQ(row(7, 55, 6), U"ACROSS");
  EXPECT_EQ(row(10, 81, 1), U"\u2502");  // the edge, once
  EXPECT_EQ(row(10, 61, 20), std::u32string(20, U' '));
  // The columns map back for the pointer.
  for (const auto& [wide, narrow] :
       std::vector<std::pair<int, int>>{{0, 0}, {60, 60}, {61, 60}, {80, 60}, {81, 61}, {99, 79}}) {
    EXPECT_EQ(canvas.cells.NarrowColumn(wide), narrow) << wide;
  }
}

TEST(CellScreen, ALineUnderAWindowDoesNotCoverTheWindowsEdgeOrInside) {
  Canvas canvas;
  const std::string line = "abcdefghijklmnopqrst";
  canvas.DrawLine(16, line);
  // A white window from x = 80: its edge a black line in cell 10, its inside
  // blank from cell 11; "jkl" have their pixels left of it, their cells in it.
  canvas.Fill(80, 8, 200, 40, 15);
  canvas.Fill(81, 8, 82, 40, 0);
  const auto cells = canvas.Compose();
  EXPECT_EQ(Canvas::Row(cells, 2, 1, 9), U"abcdefghi");
  EXPECT_EQ(Canvas::At(cells, 10, 2).ch, U'\u2502');
  EXPECT_EQ(Canvas::At(cells, 11, 2), (CharCell{U' ', 15, 15, 0}));
}

TEST(CellShapes, FramesBecomeBoxDrawingAndTheRestHalfBlocks) {
  struct Case {
    std::vector<std::string> rows;  // 8 x 8 palette indices in hex
    CharCell want;
  };
  const std::vector<Case> cases = {
      {{"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111",
        "11111111"},
       {U' ', 1, 1, 0}},
      {{"11111111", "11111111", "11111111", "ffffffff", "11111111", "11111111", "11111111",
        "11111111"},
       {U'\u2500', 15, 1, 0}},
      {{"00ff0000", "00ff0000", "00ff0000", "00ff0000", "00ff0000", "00ff0000", "00ff0000",
        "00ff0000"},
       {U'\u2502', 15, 0, 0}},
      {{"ffffffff", "ff000000", "ff000000", "ff000000", "ff000000", "ff000000", "ff000000",
        "ff000000"},
       {U'\u250C', 15, 0, 0}},
      {{"000000ff", "000000ff", "000000ff", "000000ff", "000000ff", "000000ff", "000000ff",
        "ffffffff"},
       {U'\u2518', 15, 0, 0}},
      {{"000f0000", "000f0000", "000f0000", "ffffffff", "000f0000", "000f0000", "000f0000",
        "000f0000"},
       {U'\u253C', 15, 0, 0}},
      {{"eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee", "11111111", "11111111", "11111111",
        "11111111"},
       {U'\u2580', 14, 1, 0}},
      {{"11111111", "11111111", "11f11111", "11111111", "11111111", "11111111", "11111111",
        "11111111"},
       {U' ', 1, 1, 0}},  // one stray pixel of 32 does not show
      {{"12121212", "21212121", "12121212", "21212121", "11111111", "11111111", "11111111",
        "11111111"},
       {U'\u2580', 2, 1, 0}},  // a pattern is a picture
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels;
    for (const std::string& row : c.rows) {
      for (const char h : row)
        pixels.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, h), nullptr, 16)));
    }
    SCOPED_TRACE(c.rows[0] + " " + c.rows[3] + " " + c.rows[7]);
    const CharCell got = ShapeOfBlock(pixels.data(), 8, 8, 8);
    EXPECT_EQ(got.ch, c.want.ch);
    EXPECT_EQ(got.fg, c.want.fg);
    EXPECT_EQ(got.bg, c.want.bg);
  }
}

}  // namespace
}  // namespace pc
