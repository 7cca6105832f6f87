// The Yes/No question, the drive picker and the value box.

#include <algorithm>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"

namespace korvane::screen {

using namespace keys;
namespace {

// Drive letters shown at once; longer lists scroll.
constexpr int kStripLetters = 5;

std::uint8_t UpperChar(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Empty text gives 0, which the question never treats as a hot key.
std::uint8_t FirstUpper(std::string_view text) {
  return text.empty() ? 0 : UpperChar(static_cast<std::uint8_t>(text[0]));
}

}  // namespace

// Only a hot letter or Enter ends the loop; the arrows just move the highlight between Yes (sel 1)
// and No (sel 2).
bool Dialogs::AskYesNo(int x, int y, bool default_yes) {
  GraphicsScreen& g = graphics_;
  g.SaveColours();
  g.SetNormalColours(0, 15);
  const std::string yes = GetMessage(kMsgYes).substr(0, 4);
  const std::string no = GetMessage(kMsgNo).substr(0, 4);
  const std::array<std::uint8_t, 2> hot = {FirstUpper(yes), FirstUpper(no)};
  DrawButton(x, y, 48, yes);
  DrawButton(x + 56, y, 48, no);
  int sel = default_yes ? 1 : 2;
  while (true) {
    // Zones are added again each pass since they are cleared after every key; a click reads as the
    // button's hot letter.
    keys_.AddZone(x, y, x + 47, y + 12, hot[0], kcChar);
    keys_.AddZone(x + 56, y, x + 103, y + 12, hot[1], kcChar);
    const int bx = x + 2 + 56 * (sel - 1);
    GraphicsScreen::InvertArea(machine_, bx, y + 1, bx + 43, y + 11, image_buffer_);
    const Key key = keys_.ReadKeyShowingState();
    const std::uint8_t ch = UpperChar(key.ch);
    // A second inversion of the same area removes the highlight.
    GraphicsScreen::InvertArea(machine_, bx, y + 1, bx + 43, y + 11, image_buffer_);
    keys_.ClearZones();
    // If both labels start with the same letter, it chooses Yes.
    if (ch != 0 && (ch == hot[0] || ch == hot[1])) {
      sel = ch == hot[0] ? 1 : 2;
      break;
    }
    if (key.code == kcLeft && sel == 2) sel = 1;
    if (key.code == kcRight && sel == 1) sel = 2;
    if (key.code == kcEnter) break;
  }
  // Blanks both buttons in colour 15 once answered.
  g.FillBar(machine_, x, y, x + 103, y + 12, 15);
  g.RestoreColours();
  return sel == 1;
}

PickedDrive Dialogs::PickDrive(int x, int y, char current) {
  GraphicsScreen& g = graphics_;
  const std::string drives = settings_.Drives();
  std::string list;
  // Builds the list in A to Z order with each letter once, whatever the order or repeats in
  // Drives().
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (drives.find(c) != std::string::npos) list += c;
  }
  // With no drive listed at all the current letter is the only choice.
  if (list.empty()) list = std::string(1, current);
  const int count = static_cast<int>(list.size());
  // Positions count from 1; a current letter not listed starts on the first.
  const auto found = list.find(current);
  int pos = found == std::string::npos ? 1 : static_cast<int>(found) + 1;
  int first = 1;
  // Centres the highlight in the five-letter strip, clamped at the end: with 8 drives, pos 4 gives
  // first 2 (letters 2 to 6) and pos 7 gives first 4 (letters 4 to 8).
  if (pos >= 3 && count >= 6) first = pos > count - 2 ? count - 4 : pos - 2;
  auto letter = [&](int p) { return std::string(1, list[static_cast<std::size_t>(p - 1)]); };
  auto draw_strip = [&] {
    std::string shown;
    for (int p = first; p < first + kStripLetters; ++p) shown += p <= count ? letter(p) : " ";
    g.DrawText(machine_, x, y, shown, 0);
  };
  draw_strip();
  int hit = 0;
  KeyCodeValue code = kcNone;
  while (true) {
    const int ex = x + 8 * (pos - first);
    g.FillBar(machine_, ex - 1, y - 1, ex + 7, y + 7, kDialogTextColour);
    g.DrawText(machine_, ex, y, letter(pos), 1);
    const Key key = keys_.ReadKeyShowingState();
    const std::uint8_t ch = UpperChar(key.ch);
    g.FillBar(machine_, ex - 1, y - 1, ex + 7, y + 7, kDialogBackColour);
    g.DrawText(machine_, ex, y, letter(pos), 0);
    const auto at = ch == 0 ? std::string::npos : list.find(static_cast<char>(ch));
    hit = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    code = key.code;
    if (code == kcLeft && pos > 1) --pos;
    if (code == kcRight && pos < count) ++pos;
    // An arrow moves pos by one, so a one-letter shift of the strip always brings it back into
    // view.
    if (pos < first || pos >= first + kStripLetters) {
      first += pos < first ? -1 : 1;
      draw_strip();
    }
    if (hit > 0 || FieldExitKeys.Contains(code) || code > kcNone) break;
  }
  // A typed letter wins and is reported as Enter; Enter takes the highlighted letter; any other
  // exit keeps the current drive and returns its key.
  char result = current;
  if (hit > 0) {
    result = list[static_cast<std::size_t>(hit - 1)];
    code = kcEnter;
  } else if (code == kcEnter) {
    result = list[static_cast<std::size_t>(pos - 1)];
  }
  DrawValueBox(x, y, result, 0);
  return {result, code};
}

void Dialogs::DrawValueBox(int x, int y, char ch, int style) {
  GraphicsScreen& g = graphics_;
  const ColourPair pair = style % 2 != 0 ? g.HighlightColours() : g.NormalColours();
  g.FillBar(machine_, x - 1, y - 1, x + 40, y + 7, pair.bg);
  g.DrawBox(machine_, x, y, x + 39, y + 6, pair.bg, pair.fg);
  g.DrawLine(machine_, x + 4, y + 3, x + 35, y + 3, pair.fg);
  g.DrawText(machine_, x + 16, y, std::string(1, ch), style);
  g.DrawLine(machine_, x + 15, y, x + 15, y + 6, pair.bg);
  // Style 2 and up draws every second column, x to x + 38, in the background colour to grey the
  // box out.
  if (style >= 2) {
    for (int hx = x; hx <= x + 38; hx += 2) g.DrawLine(machine_, hx, y, hx, y + 7, pair.bg);
  }
}

}  // namespace korvane::screen
