// The one-line text field editor and the number field built on it.

#include <algorithm>
#include <charconv>

#include "base/line_editor.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"

namespace korvane::screen {

using namespace keys;
namespace {

// A whole decimal integer with an optional minus sign.
bool ParseInteger(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

EditedText Dialogs::EditField(int x, int y, int max_length, int visible_length,
                              std::string_view allowed_chars, const KeySet& exit_keys,
                              std::string_view initial, int style, bool masked) {
  GraphicsScreen& g = graphics_;
  max_length = std::max(max_length, 1);
  visible_length = std::clamp(visible_length, 1, max_length);
  const auto visible = static_cast<std::size_t>(visible_length);
  LineEditor editor(static_cast<std::size_t>(max_length), visible, allowed_chars, initial);
  // A masked field shows one "X" for each character up to the last non-blank.
  const auto shown = [&](std::string_view part, std::size_t from) {
    std::string out(part);
    if (masked) {
      const std::size_t length = editor.Text().size();
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = from - 1 + i < length ? 'X' : ' ';
    }
    return out;
  };
  Key key;
  while (true) {
    g.DrawText(machine_, x, y, shown(editor.Shown(), editor.FirstShown()), style);
    g.DrawTextCursor(machine_, x + 8 * static_cast<int>(editor.CursorColumn()), y, InsertMode);
    key = keys_.ReadKey();
    editor.Take(key.ch, key.code, InsertMode);
    if (key.ch == 13 || exit_keys.Contains(key.code)) break;
  }
  g.DrawText(machine_, x, y, shown(std::string_view(editor.Buffer()).substr(0, visible), 1), style);
  return {editor.Text(), key.code};
}

EditedText Dialogs::EditMaskedPrompt(int x, int y, int max_length, int clear_to_x,
                                     std::string_view allowed_chars) {
  GraphicsScreen& g = graphics_;
  const auto capacity = static_cast<std::size_t>(std::max(max_length, 1));
  // One place more than the text takes, so that the cursor can stand behind a
  // full text and Backspace rubs out its last character.
  LineEditor editor(capacity + 1, capacity + 1, allowed_chars, "");
  bool insert = true;
  Key key;
  do {
    const auto typed = static_cast<int>(editor.CursorColumn());
    g.FillBar(machine_, x + 8 * typed, y, clear_to_x, y + 7, 15);
    // Only one "X" per character is ever shown, and the "_" behind them.
    g.DrawText(machine_, x, y, std::string(static_cast<std::size_t>(typed), 'X') + "_", 0);
    key = keys_.ReadKeyShowingState();
    // The cursor stays at the end: Left rubs out as Backspace does, and the
    // keys that move it are not taken.
    if (key.code == kcBackspace || key.code == kcLeft) {
      editor.Take(8, kcBackspace, insert);
    } else if (key.ch >= ' ' && editor.CursorColumn() < capacity) {
      editor.Take(key.ch, key.code, insert);
    }
  } while (key.code != kcEnter && key.code != kcEsc);
  return {editor.Text(), key.code};
}

EditedNumber Dialogs::EditNumber(int x, int y, int width, int low, int high,
                                 const KeySet& exit_keys, int initial, int style) {
  if (width < 1 || width > 6) width = 6;
  if (high < low) std::swap(low, high);
  const std::string text =
      text::PadRight(text::IntToText(initial, 0), static_cast<std::size_t>(width));
  const EditedText typed = EditField(x, y, width, width, "-0123456789", exit_keys, text, style);
  int value = 0;
  if (!ParseInteger(text::Trim(typed.text), value) || value < low || value > high) {
    return {initial, typed.key};
  }
  return {value, typed.key};
}

}  // namespace korvane::screen
