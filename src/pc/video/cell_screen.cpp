#include "pc/video/cell_screen.h"

#include <algorithm>

#include "pc/cp437.h"

namespace pc {
namespace {

// Looks kept per position: a text, the same text selected, and what windows
// over it drew there.
constexpr std::size_t kLooksPerPosition = 4;
// The shell draws texts at some hundreds of positions, the output window at
// 1760: beyond this many, those not shown for the longest time are forgotten.
constexpr std::size_t kKeptPositions = 4096;

std::uint32_t PositionKey(int x, int y) {
  return static_cast<std::uint32_t>(y + 1024) << 16 | static_cast<std::uint32_t>(x + 1024);
}

std::uint8_t Inverse(std::uint8_t colour) {
  return static_cast<std::uint8_t>(15 - colour);
}

}  // namespace

bool CellScreen::Mark::SameLook(const Mark& other) const {
  return cell_column == other.cell_column && width == other.width && ch == other.ch &&
         fg == other.fg && bg == other.bg && marks == other.marks && glyph == other.glyph;
}

void CellScreen::Note(const DrawnText& text) {
  const int count = static_cast<int>(std::min(text.text.size(), text.glyphs.size() / 8));
  const int line_x = text.x - text.advance * text.column;
  const int first_cell = CellAt(line_x);
  // A line of a narrower font keeps a cell per character, as far as its pixels reach.
  const int line_columns = text.line_columns > 0 ? text.line_columns : text.column + count;
  const int last_cell = CellAt(line_x + text.advance * line_columns) - 1;
  if (text.line_columns > 0 && line_columns > last_cell - first_cell + 1) {
    wide_split_ = last_cell + 1;
    wide_extra_ = line_columns - (last_cell - first_cell + 1);
  }
  std::uint8_t style = kCellText;
  if (text.style % 2 != 0) style |= kCellHighlighted;
  if (text.style > 1) style |= kCellGreyed;
  for (int k = 0; k < count; ++k) {
    Mark mark;
    mark.x = static_cast<std::int16_t>(text.x + text.advance * k);
    mark.y = static_cast<std::int16_t>(text.y);
    const int cell = first_cell + text.column + k;
    mark.cell_column = static_cast<std::int16_t>(cell <= last_cell ? cell : -1);
    mark.wide_column = static_cast<std::int16_t>(cell);
    mark.text_column = static_cast<std::int16_t>(first_cell + text.column);
    mark.in_line = text.line_columns > 0;
    mark.width = static_cast<std::uint8_t>(std::clamp(text.advance, 1, 8));
    mark.ch = static_cast<std::uint8_t>(text.text[static_cast<std::size_t>(k)]);
    mark.fg = text.fg & 0x0F;
    mark.bg = text.bg & 0x0F;
    mark.marks = style;
    std::copy_n(text.glyphs.begin() + 8 * k, 8, mark.glyph.begin());
    mark.order = next_order_++;
    Position& position = marks_[PositionKey(mark.x, mark.y)];
    position.shown = composes_;
    std::vector<Mark>& looks = position.looks;
    const auto same =
        std::find_if(looks.begin(), looks.end(), [&](const Mark& m) { return m.SameLook(mark); });
    if (same != looks.end()) {
      looks.erase(same);
    } else if (looks.size() >= kLooksPerPosition) {
      looks.pop_back();
    }
    looks.insert(looks.begin(), mark);
  }
}

int CellScreen::NarrowColumn(int column) const {
  if (column < wide_split_) return column;
  if (column < wide_split_ + wide_extra_) return wide_split_ - 1;
  return column - wide_extra_;
}

int CellScreen::LayoutColumn(const Mark& mark, bool wide) const {
  if (!wide) return mark.cell_column;
  if (mark.in_line) return mark.wide_column;
  // A text that starts left of the moved columns stays whole where it starts.
  return mark.text_column >= wide_split_ ? mark.wide_column + wide_extra_ : mark.wide_column;
}

void CellScreen::Forget() {
  if (marks_.size() <= kKeptPositions) return;
  // The positions not shown for the longest time go first: the texts of windows
  // closed long ago, not those beneath the window open now (shown until it
  // opened).
  std::vector<std::pair<std::uint64_t, std::uint32_t>> by_age;
  by_age.reserve(marks_.size());
  for (const auto& [key, position] : marks_) by_age.emplace_back(position.shown, key);
  const std::size_t keep = kKeptPositions * 3 / 4;
  std::nth_element(by_age.begin(),
                   by_age.begin() + static_cast<std::ptrdiff_t>(marks_.size() - keep),
                   by_age.end());
  for (std::size_t i = 0; i < by_age.size() - keep; ++i) marks_.erase(by_age[i].second);
}

CellScreen::Seen CellScreen::Check(const Mark& mark, const Frame& frame) {
  bool as_drawn = true;
  bool inverted = true;
  bool lower_inverted = true;
  // Dimmed: painted over in one colour every other pixel across, so strokes of
  // the glyph are left (a window over it would cover neighbouring pixels too).
  bool dimmed = true;
  bool strokes_left =
      std::all_of(mark.glyph.begin(), mark.glyph.end(), [](std::uint8_t row) { return row == 0; });
  int paint = -1;
  for (int row = 0; row < 8; ++row) {
    const int y = mark.y + row;
    if (y < 0 || y >= frame.height) continue;
    bool painted_left = false;
    for (int col = 0; col < mark.width; ++col) {
      const int x = mark.x + col;
      if (x < 0 || x >= frame.width) continue;
      const std::uint8_t want =
          (mark.glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) ? mark.fg : mark.bg;
      const std::uint8_t got = frame.pixels[static_cast<std::size_t>(y * frame.width + x)] & 0x0F;
      const bool plain = got == want;
      const bool inverse = got == Inverse(want);
      if (!plain) {
        if (paint < 0) paint = got;
        dimmed = dimmed && got == paint && !painted_left;
      }
      painted_left = !plain;
      strokes_left = strokes_left || (plain && want != mark.bg);
      as_drawn = as_drawn && plain;
      inverted = inverted && inverse;
      lower_inverted = lower_inverted && (row < 4 ? plain : inverse);
    }
    if (!as_drawn && !inverted && !lower_inverted && !dimmed) return Seen::kGone;
  }
  if (as_drawn) return Seen::kAsDrawn;
  if (inverted) return Seen::kInverted;
  if (lower_inverted) return Seen::kLowerInverted;
  return strokes_left ? Seen::kDimmed : Seen::kGone;
}

std::vector<CharCell> CellScreen::Compose(const Frame& frame, bool wide) {
  const int columns = Columns(wide);
  std::vector<CharCell> cells(static_cast<std::size_t>(columns * kRows));
  const int width = kColumns * kCellPixels;
  const int height = kRows * kCellPixels;
  if (frame.width < width || frame.height < height) return cells;

  struct Shown {
    const Mark* mark;
    Seen seen;
  };
  ++composes_;
  Forget();
  std::vector<Shown> shown;
  for (auto& [key, position] : marks_) {
    for (const Mark& mark : position.looks) {
      const Seen seen = Check(mark, frame);
      if (seen == Seen::kGone) continue;
      shown.push_back({&mark, seen});
      position.shown = composes_;
      break;  // the latest look that matches
    }
  }
  std::sort(shown.begin(), shown.end(),
            [](const Shown& a, const Shown& b) { return a.mark->order < b.mark->order; });

  // The frame without the texts: each character's pixels in its background, so
  // the cells around a text take the colour it was drawn on.
  std::vector<std::uint8_t> plain(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    std::copy_n(frame.pixels.begin() + y * frame.width, width, plain.begin() + y * width);
  }
  for (const Shown& s : shown) {
    const std::uint8_t bg = s.seen == Seen::kInverted ? Inverse(s.mark->bg) : s.mark->bg;
    for (int row = 0; row < 8; ++row) {
      const int y = s.mark->y + row;
      if (y < 0 || y >= height) continue;
      for (int col = 0; col < s.mark->width; ++col) {
        const int x = s.mark->x + col;
        if (x < 0 || x >= width) continue;
        plain[static_cast<std::size_t>(y * width + x)] =
            s.seen == Seen::kLowerInverted && row >= 4 ? Inverse(bg) : bg;
      }
    }
  }
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const int narrow = wide ? NarrowColumn(col) : col;
      const auto at = static_cast<std::size_t>(row * kCellPixels * width + narrow * kCellPixels);
      CharCell shape = ShapeOfBlock(&plain[at], width, kCellPixels, kCellPixels);
      // The inserted columns continue a blank or a line across; they repeat
      // no edge.
      const bool inserted = wide && col >= wide_split_ && col < wide_split_ + wide_extra_;
      if (inserted && shape.ch != U' ' && shape.ch != U'\u2500' && shape.ch != U'\u2580') {
        shape = CharCell{U' ', shape.bg, shape.bg, 0};
      }
      cells[static_cast<std::size_t>(row * columns + col)] = shape;
    }
  }

  // A blank shown other than as drawn proves only that its block is one colour,
  // as a gap between the letters of a text beneath a closed window may be: it
  // never takes a cell from a character whose strokes are there.
  std::vector<bool> stroked(cells.size(), false);
  for (const Shown& s : shown) {
    const Mark& m = *s.mark;
    const int row = CellAt(m.y);
    const int column = LayoutColumn(m, wide);
    if (column < 0 || column >= columns || row < 0 || row >= kRows) continue;
    const auto at = static_cast<std::size_t>(row * columns + column);
    const bool blank = std::all_of(m.glyph.begin(), m.glyph.end(),
                                   [](std::uint8_t glyph_row) { return glyph_row == 0; });
    if (blank && s.seen != Seen::kAsDrawn && stroked[at]) continue;
    // A character of a line put right of its pixels takes a cell whose own
    // pixels are its line's background (or a line along the cell's top or
    // bottom), not one of a window over the line: its edge or its inside.
    if (m.in_line && CellAt(m.x) != (wide ? NarrowColumn(column) : column) &&
        (cells[at].marks & kCellText) == 0) {
      const CharCell& there = cells[at];
      const bool background = there.ch == U' ' && (there.bg == m.bg || there.bg == m.fg);
      if (!background && there.ch != U'\u2500') continue;
    }
    stroked[at] = !blank;
    CharCell cell{Cp437ToUnicode(m.ch), m.fg, m.bg, m.marks};
    if (s.seen == Seen::kInverted) {
      cell.fg = Inverse(m.fg);
      cell.bg = Inverse(m.bg);
      cell.marks |= kCellInverted;
    } else if (s.seen == Seen::kLowerInverted) {
      cell.marks |= kCellUnderlined;
    } else if (s.seen == Seen::kDimmed) {
      cell.marks |= kCellGreyed;
    }
    cells[at] = cell;
  }
  return cells;
}

}  // namespace pc
