#include "pc/video/text_terminal.h"

#include <vterm.h>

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

std::uint8_t PcColour(VTermScreen* screen, VTermColor colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return foreground ? kDefaultForeground : kDefaultBackground;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    return PcColourOfIndex(colour.indexed.idx);
  }
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return NearestPcColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

}  // namespace

struct TextTerminal::Callbacks {
  static int Damage(VTermRect rect, void* user) {
    static_cast<TextTerminal*>(user)->ShowRect(rect.start_row, rect.end_row, rect.start_col,
                                               rect.end_col);
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos /*old*/, int /*visible*/, void* user) {
    static_cast<TextTerminal*>(user)->screen_.SetCursor(pos.col, pos.row);
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<TextTerminal*>(user)->screen_.SetCursorShape(
          value->boolean ? TextScreen::kNormalCursor : TextScreen::kHiddenCursor);
    }
    return 1;
  }
  static void Output(const char* bytes, std::size_t length, void* user) {
    auto* terminal = static_cast<TextTerminal*>(user);
    if (terminal->answers_) terminal->answers_(std::string_view(bytes, length));
  }
};

TextTerminal::TextTerminal(TextScreen& screen) : screen_(screen) {
  // What the screen shows now becomes the terminal's starting picture (read
  // before the terminal's reset blanks the screen).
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
  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Callbacks::Output, this);
  vt_screen_ = vterm_obtain_screen(vt_);
  static constexpr VTermScreenCallbacks kCallbacks = {
      &Callbacks::Damage,
      nullptr,
      &Callbacks::MoveCursor,
      &Callbacks::SetTermProp,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  vterm_screen_set_callbacks(vt_screen_, &kCallbacks, this);
  vterm_screen_set_damage_merge(vt_screen_, VTERM_DAMAGE_ROW);
  vterm_screen_enable_altscreen(vt_screen_, 1);
  vterm_screen_reset(vt_screen_, 1);

  Feed(picture);
}

TextTerminal::~TextTerminal() {
  vterm_free(vt_);
}

void TextTerminal::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(vt_screen_);
}

std::uint8_t TextTerminal::Cp437Of(char32_t code_point) const {
  if (code_point == 0) return ' ';
  const auto it = cp437_.find(code_point);
  return it == cp437_.end() ? static_cast<std::uint8_t>('?') : it->second;
}

void TextTerminal::ShowRect(int top, int bottom, int left, int right) {
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      VTermScreenCell cell{};
      if (!vterm_screen_get_cell(vt_screen_, VTermPos{row, column}, &cell)) continue;
      std::uint8_t fg = PcColour(vt_screen_, cell.fg, true);
      std::uint8_t bg = PcColour(vt_screen_, cell.bg, false);
      if (cell.attrs.bold && fg < 8) fg = static_cast<std::uint8_t>(fg | 8);
      if (cell.attrs.reverse) std::swap(fg, bg);
      TextCell out;
      out.ch = Cp437Of(cell.chars[0]);
      out.attr = static_cast<std::uint8_t>(((bg & 7) << 4) | (fg & 15));
      screen_.SetCell(column, row, out);
    }
  }
}

}  // namespace pc
