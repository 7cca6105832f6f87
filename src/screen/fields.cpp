// The one-line text field editor and the number field built on it.

#include <algorithm>
#include <charconv>

#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"

namespace korvane::screen {
namespace {

// Just after the last non-blank character: 1 for an all-blank field, at most
// max_length.
int EndPosition(const std::string& buffer, int max_length) {
  const auto last = buffer.find_last_not_of(' ');
  const int after = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
  return std::min(after, max_length);
}

// A whole decimal integer with an optional minus sign.
bool ParseInteger(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Dialogs::EditField(int x, int y, int max_length, int visible_length,
                               std::string_view allowed_chars, const KeySet& exit_keys,
                               std::string_view initial, int style, bool masked) {
  GraphicsScreen& g = graphics_;
  max_length = std::max(max_length, 1);
  visible_length = std::clamp(visible_length, 1, max_length);
  const auto max = static_cast<std::size_t>(max_length);
  // A text longer than the field is cut to it, so the buffer always holds
  // exactly max_length characters.
  std::string buffer = text::PadRight(initial.substr(0, std::min(initial.size(), max)), max);
  const bool upper_only = allowed_chars == text::UpperCase(allowed_chars);
  const auto at = [](int position) { return static_cast<std::size_t>(position - 1); };

  int cursor = EndPosition(buffer, max_length);
  int first = std::max(1, cursor - visible_length + 1);
  const auto follow = [&] {
    if (cursor < first) first = cursor;
    if (cursor > first + visible_length - 1) first = cursor - visible_length + 1;
  };
  // A masked field shows one "X" for each character up to the last non-blank.
  const auto shown = [&](int from) {
    std::string part = buffer.substr(at(from), static_cast<std::size_t>(visible_length));
    if (masked) {
      const std::size_t length = text::TrimRight(buffer).size();
      for (std::size_t i = 0; i < part.size(); ++i) part[i] = at(from) + i < length ? 'X' : ' ';
    }
    return part;
  };
  while (true) {
    g.DrawText(machine_, x, y, shown(first), style);
    g.DrawTextCursor(machine_, x + 8 * (cursor - first), y, InsertMode);
    std::uint8_t ch = keys_.ReadKeyCode();
    if (upper_only && ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    const KeyCodeValue code = keys_.KeyCode;
    if (ch != 0) {
      if (code == kcBackspace && cursor > 1) {
        buffer.erase(at(cursor - 1), 1);
        buffer += ' ';
        --cursor;
        follow();
      } else if (allowed_chars.find(static_cast<char>(ch)) != std::string_view::npos) {
        if (InsertMode) {
          buffer.insert(at(cursor), 1, static_cast<char>(ch));
          buffer.resize(max);
        } else {
          buffer[at(cursor)] = static_cast<char>(ch);
        }
        if (cursor < max_length) ++cursor;
        follow();
      }
    } else {
      switch (code) {
        case kcHome:
          cursor = first = 1;
          break;
        case kcLeft:
          if (cursor > 1) --cursor;
          follow();
          break;
        case kcRight:
          if (cursor < max_length) ++cursor;
          follow();
          break;
        case kcEnd:
          cursor = EndPosition(buffer, max_length);
          first = std::max(1, cursor - visible_length + 1);
          break;
        case kcIns:
          InsertMode = !InsertMode;
          break;
        case kcDel:
          if (cursor < max_length) {
            buffer.erase(at(cursor), 1);
            buffer += ' ';
          } else {
            buffer[max - 1] = ' ';
          }
          break;
        default:
          break;
      }
    }
    if (ch == 13 || exit_keys.Contains(code)) break;
  }
  g.DrawText(machine_, x, y, shown(1), style);
  return text::TrimRight(buffer);
}

int Dialogs::EditNumber(int x, int y, int width, int low, int high, const KeySet& exit_keys,
                        int initial, int style) {
  if (width < 1 || width > 6) width = 6;
  if (high < low) std::swap(low, high);
  const std::string text =
      text::PadRight(text::IntToText(initial, 0), static_cast<std::size_t>(width));
  const std::string typed =
      text::Trim(EditField(x, y, width, width, "-0123456789", exit_keys, text, style));
  int value = 0;
  if (!ParseInteger(typed, value) || value < low || value > high) return initial;
  return value;
}

}  // namespace korvane::screen
