#include "pc/video/text_terminal.h"

#include <libtsm.h>

#include <string>

#include "pc/cp437.h"
#include "pc/video/text_screen.h"
#include "pc/video/video.h"

namespace pc {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kColumns = TextScreen::kColumns;
constexpr std::uint8_t kDefaultForeground = 7;
constexpr std::uint8_t kDefaultBackground = 0;

// A terminal's colour number (0-15) as a text attribute colour: the terminal
// counts red before blue, the PC blue before red.
std::uint8_t PcColourOfIndex(unsigned index) {
  constexpr std::uint8_t kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<std::uint8_t>(kOrder[index & 7] | (index & 8));
}

// The nearest of the 16 colours to an RGB colour.
std::uint8_t NearestPcColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& palette = Video::Palette();
  std::uint8_t best = 0;
  long best_distance = -1;
  for (std::uint8_t i = 0; i < 16; ++i) {
    const long dr = static_cast<long>((palette[i] >> 16) & 0xFF) - r;
    const long dg = static_cast<long>((palette[i] >> 8) & 0xFF) - g;
    const long db = static_cast<long>(palette[i] & 0xFF) - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// A cell's colour: a code 0-15, the terminal's default, or (negative) RGB.
std::uint8_t PcColour(int code, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::uint8_t default_colour) {
  if (code >= 0 && code < 16) return PcColourOfIndex(static_cast<unsigned>(code));
  if (code >= 16) return default_colour;
  return NearestPcColour(r, g, b);
}

}  // namespace

struct TextTerminal::Callbacks {
  static void Answer(tsm_vte* /*vte*/, const char* bytes, std::size_t length, void* user) {
    auto* terminal = static_cast<TextTerminal*>(user);
    if (terminal->answers_) terminal->answers_(std::string_view(bytes, length));
  }
  static int Draw(tsm_screen* /*screen*/, std::uint64_t /*id*/, const std::uint32_t* chars,
                  std::size_t length, unsigned width, unsigned column, unsigned row,
                  const tsm_screen_attr* attr, tsm_age_t age, void* user) {
    auto* terminal = static_cast<TextTerminal*>(user);
    // Cells no younger than the last drawing are shown already (age 0: unknown).
    if (age != 0 && age <= terminal->drawn_age_) return 0;
    const char32_t code_point = length > 0 ? chars[0] : U' ';
    terminal->ShowCell(static_cast<int>(column), static_cast<int>(row), code_point, *attr);
    // A wide character covers the next cell too, which is not drawn on its own.
    if (width > 1)
      terminal->ShowCell(static_cast<int>(column) + 1, static_cast<int>(row), U' ', *attr);
    return 0;
  }
};

TextTerminal::TextTerminal(TextScreen& screen) : screen_(screen) {
  // What the screen shows now becomes the terminal's starting picture (read
  // before the terminal's first drawing blanks the screen).
  const int cursor_row = screen.CursorRow();
  const int cursor_column = screen.CursorColumn();
  std::string picture;
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column)
      line += static_cast<char>(screen.Cell(column, row).ch);
    const auto last = line.find_last_not_of(std::string(" \0", 2));
    if (last == std::string::npos) continue;
    picture += "\x1b[" + std::to_string(row + 1) + ";1H" + Cp437ToUtf8(line.substr(0, last + 1));
  }
  picture +=
      "\x1b[" + std::to_string(cursor_row + 1) + ";" + std::to_string(cursor_column + 1) + "H";
  // Code page 437 back from Unicode; where two bytes show the same character the
  // lower one wins (a blank is 20h, not 0).
  for (int byte = 255; byte >= 1; --byte) {
    cp437_[Cp437ToUnicode(static_cast<std::uint8_t>(byte))] = static_cast<std::uint8_t>(byte);
  }
  if (tsm_screen_new(&tsm_screen_, nullptr, nullptr) < 0) throw std::bad_alloc();
  if (tsm_screen_resize(tsm_screen_, kColumns, kRows) < 0 ||
      tsm_vte_new(&vte_, tsm_screen_, &Callbacks::Answer, this, nullptr, nullptr) < 0) {
    tsm_screen_unref(tsm_screen_);
    throw std::bad_alloc();
  }
  tsm_screen_set_max_sb(tsm_screen_, 0);
  Feed(picture);
}

TextTerminal::~TextTerminal() {
  tsm_vte_unref(vte_);
  tsm_screen_unref(tsm_screen_);
}

void TextTerminal::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  tsm_vte_input(vte_, bytes.data(), bytes.size());
  const unsigned flags = tsm_screen_get_flags(tsm_screen_);
  cursor_shown_ = (flags & TSM_SCREEN_HIDE_CURSOR) == 0;
  cursor_column_ = static_cast<int>(tsm_screen_get_cursor_x(tsm_screen_));
  cursor_row_ = static_cast<int>(tsm_screen_get_cursor_y(tsm_screen_));
  drawn_age_ = tsm_screen_draw(tsm_screen_, &Callbacks::Draw, this);
  screen_.SetCursor(cursor_column_, cursor_row_);
  screen_.SetCursorShape(cursor_shown_ ? TextScreen::kNormalCursor : TextScreen::kHiddenCursor);
}

std::uint8_t TextTerminal::Cp437Of(char32_t code_point) const {
  if (code_point == 0) return ' ';
  const auto it = cp437_.find(code_point);
  return it == cp437_.end() ? static_cast<std::uint8_t>('?') : it->second;
}

void TextTerminal::ShowCell(int column, int row, char32_t code_point, const tsm_screen_attr& attr) {
  std::uint8_t fg = PcColour(attr.fccode, attr.fr, attr.fg, attr.fb, kDefaultForeground);
  std::uint8_t bg = PcColour(attr.bccode, attr.br, attr.bg, attr.bb, kDefaultBackground);
  if (attr.bold && fg < 8) fg = static_cast<std::uint8_t>(fg | 8);
  // The emulator shows its cursor by reversing the cell; the text screen has a
  // cursor of its own.
  bool reverse = attr.inverse;
  if (cursor_shown_ && column == cursor_column_ && row == cursor_row_) reverse = !reverse;
  if (reverse) std::swap(fg, bg);
  TextCell cell;
  cell.ch = Cp437Of(code_point);
  cell.attr = static_cast<std::uint8_t>(((bg & 7) << 4) | (fg & 15));
  const TextCell shown = screen_.Cell(column, row);
  if (shown.ch != cell.ch || shown.attr != cell.attr) screen_.SetCell(column, row, cell);
}

}  // namespace pc
