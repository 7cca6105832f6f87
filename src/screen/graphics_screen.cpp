/*
 * Draws the shell's graphics through the machine's graphics library: lines, filled bars, framed
 * boxes, text and an inverted text cursor. Text uses the program's own 8x8 font. Its glyphs are
 * copied over the letter slots of the library's font image, and the letters that select those
 * slots are then printed. PrepareFonts must therefore run before any DrawText, to find the slots
 * and build the grey font. Colours pass through NormaliseColour, and each DrawText is also
 * reported to the machine with its absolute position.
 */
#include "screen/graphics_screen.h"

#include <algorithm>
#include <cstdlib>

#include "assets/assets.h"
#include "pc/cp437.h"
#include "pc/machine.h"

namespace korvane::screen {

namespace {
// The library's own "A", which marks the start of the letter slots in its font.
constexpr std::array<std::uint8_t, 8> kLibraryA = {0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00};
// This is the stretch of the driver image searched for the library's "A"; when it is not found,
// the default slot is kept.
constexpr std::size_t kSlotSearchFrom = 2000;
constexpr std::size_t kSlotSearchTo = 4095;
constexpr std::uint8_t kGreyMask = 0x55;

}  // namespace

int NormaliseColour(int colour) {
  // Any int maps to 0..15: -3 gives 3, and 18 gives 2.
  return std::abs(colour) % 16;
}

void GraphicsScreen::PrepareFonts(pc::Machine& machine) {
  for (std::size_t i = 0; i < grey_font8_.size(); ++i) {
    // The grey font is the normal font with each row masked by kGreyMask; DrawText uses it for
    // styles above 1.
    grey_font8_[i] = static_cast<std::uint8_t>(assets::kFont8[i] & kGreyMask);
  }
  work_buffer_.assign(kWorkBufferBytes, 0);
  menu_bar_image_.assign(pc::Graph::ImageSize(0, 0, 567, 11), 0);
  pc::Graph& graph = machine.video().graph();
  graph.RegisterDriver();
  const auto image = graph.DriverImage();
  glyph_slot_a_ = kDefaultGlyphSlotA;
  for (std::size_t at = kSlotSearchFrom; at <= kSlotSearchTo && at + 8 <= image.size(); ++at) {
    if (std::equal(kLibraryA.begin(), kLibraryA.end(), image.begin() + static_cast<long>(at))) {
      glyph_slot_a_ = at;
      break;
    }
  }
}

void GraphicsScreen::InitGraphics(pc::Machine& machine) {
  pc::Graph& graph = machine.video().graph();
  if (!graphics_initialised_) {
    // The first call opens the library; later calls only switch back to graphics mode, for example
    // after ReturnToTextMode.
    graph.InitGraph(pc::kEga64Driver, 0, "");
    graphics_initialised_ = true;
  } else {
    graph.SetGraphMode(0);
  }
}

void GraphicsScreen::ReturnToTextMode(pc::Machine& machine) {
  machine.video().graph().RestoreCrtMode();
}

void GraphicsScreen::SelectPlanes(pc::Machine& machine, std::uint8_t read_plane,
                                  std::uint8_t write_mask) {
  machine.video().planes().SetReadMap(read_plane);
  machine.video().planes().SetMapMask(write_mask);
}

void GraphicsScreen::DrawLine(pc::Machine& machine, int x1, int y1, int x2, int y2, int colour) {
  pc::Graph& graph = machine.video().graph();
  graph.SetColor(NormaliseColour(colour));
  graph.Line(x1, y1, x2, y2);
}

void GraphicsScreen::FillBar(pc::Machine& machine, int x1, int y1, int x2, int y2, int colour) {
  pc::Graph& graph = machine.video().graph();
  graph.SetFillStyle(pc::kSolidFill, NormaliseColour(colour));
  graph.Bar(x1, y1, x2, y2);
}

void GraphicsScreen::DrawBox(pc::Machine& machine, int x1, int y1, int x2, int y2, int fill,
                             int frame) {
  FillBar(machine, x1, y1, x2, y2, fill);
  pc::Graph& graph = machine.video().graph();
  graph.SetColor(NormaliseColour(frame));
  graph.Rectangle(x1, y1, x2, y2);
  // The two lines just inside the left and right edges make the vertical sides two pixels wide.
  graph.Line(x1 + 1, y1, x1 + 1, y2);
  graph.Line(x2 - 1, y1, x2 - 1, y2);
}

void GraphicsScreen::SetNormalColours(int fg, int bg) {
  normal_ = {static_cast<std::uint8_t>(NormaliseColour(fg)),
             static_cast<std::uint8_t>(NormaliseColour(bg))};
}

void GraphicsScreen::SetHighlightColours(int fg, int bg) {
  highlight_ = {static_cast<std::uint8_t>(NormaliseColour(fg)),
                static_cast<std::uint8_t>(NormaliseColour(bg))};
}

void GraphicsScreen::SaveColours() {
  saved_ = {normal_, highlight_};
}

void GraphicsScreen::RestoreColours() {
  normal_ = saved_[0];
  highlight_ = saved_[1];
}

void GraphicsScreen::DrawGlyphs(pc::Machine& machine, int x, int y,
                                std::span<const std::uint8_t> glyphs) {
  pc::Graph& graph = machine.video().graph();
  const auto image = graph.DriverImage();
  const std::size_t count = glyphs.size() / 8;
  std::string letters;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t slot = glyph_slot_a_ + 8 * k;
    // A glyph whose slot would fall past the end of the image is dropped, together with every
    // glyph after it.
    if (slot + 8 > image.size()) break;
    std::copy_n(glyphs.begin() + static_cast<long>(8 * k), 8,
                image.begin() + static_cast<long>(slot));
    // Glyph k sits in the slot of letter 'A' + k, so printing that letter draws it: three glyphs
    // become "ABC".
    letters += static_cast<char>('A' + k);
  }
  graph.OutTextXY(x, y, letters);
}

void GraphicsScreen::DrawText(pc::Machine& machine, int x, int y, std::string_view text,
                              int style) {
  const auto& font = style > 1 ? grey_font8_ : assets::kFont8;
  // Odd styles use the highlight colours and styles above 1 use the grey font, so style 3 is grey
  // on the highlight colours.
  const ColourPair pair = style % 2 != 0 ? highlight_ : normal_;
  text = text.substr(0, std::min(text.size(), kMaxTextLength));
  std::array<std::uint8_t, kMaxTextLength * 8> glyphs{};
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::copy_n(font.begin() + 8 * static_cast<std::uint8_t>(text[k]), 8,
                glyphs.begin() + static_cast<long>(8 * k));
  }
  // An empty text draws nothing (its bar would reach back one pixel).
  if (!text.empty()) {
    const int width = 8 * static_cast<int>(text.size());
    // An 8-character text at x 100 fills x 100..163 on rows y..y+7.
    FillBar(machine, x, y, x + width - 1, y + 7, pair.bg);
    machine.video().graph().SetColor(pair.fg);
    DrawGlyphs(machine, x, y, std::span(glyphs).first(8 * text.size()));
  }
  const pc::ViewPort& view = machine.video().graph().GetViewPort();
  pc::DrawnText drawn;
  // The viewport offset makes the reported position absolute, and an empty text is still reported.
  drawn.x = view.x1 + x;
  drawn.y = view.y1 + y;
  drawn.text = text;
  drawn.glyphs = std::span(glyphs).first(8 * text.size());
  drawn.fg = pair.fg;
  drawn.bg = pair.bg;
  drawn.style = style;
  machine.TextDrawn(drawn);
}

void GraphicsScreen::DrawTextCursor(pc::Machine& machine, int x, int y, bool insert_mode) {
  // Insert mode inverts the whole 8-row cell, while overwrite mode inverts only its lower four
  // rows.
  const int top = y + (insert_mode ? 0 : 4);
  std::array<std::uint8_t, 64> image{};
  InvertArea(machine, x, top, x + 7, y + 7, image);
}

bool GraphicsScreen::SaveImage(pc::Machine& machine, int x1, int y1, int x2, int y2,
                               std::span<std::uint8_t> buffer) {
  return machine.video().graph().GetImage(x1, y1, x2, y2, buffer);
}

void GraphicsScreen::RestoreImage(pc::Machine& machine, int x, int y,
                                  std::span<const std::uint8_t> buffer, pc::PutOp op) {
  machine.video().graph().PutImage(x, y, buffer, op);
}

void GraphicsScreen::InvertArea(pc::Machine& machine, int x1, int y1, int x2, int y2,
                                std::span<std::uint8_t> buffer) {
  if (SaveImage(machine, x1, y1, x2, y2, buffer)) {
    // Putting the saved image back with the NOT operation at the area's top-left corner inverts
    // it; nothing happens if GetImage fails.
    RestoreImage(machine, std::min(x1, x2), std::min(y1, y2), buffer, pc::kNotPut);
  }
}

}  // namespace korvane::screen
