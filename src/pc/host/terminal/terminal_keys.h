#pragma once
// Terminal input bytes as PC keys: the escape sequences of xterm-like terminals
// and the Linux console, Alt as an Esc prefix, UTF-8 characters, and xterm mouse
// reports. A pure decoder, fed with whatever the terminal has sent so far.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/video/cell_screen.h"

namespace pc {

struct TerminalInput {
  enum class Kind {
    kKey,    // key_word; `text` holds the typed character in UTF-8 when there is one
    kBreak,  // Ctrl-C
    kMouse,  // a mouse report
  };
  Kind kind = Kind::kKey;
  std::uint16_t key_word = 0;  // 0 for a character code page 437 does not have
  std::string text;

  // kMouse: the cell (0-based, always one of the 80 x 25 of the screen), and the
  // button that went down or up, if any.
  int column = 0;
  int row = 0;
  int button = -1;  // 0 left, 1 middle, 2 right; -1 a move; -2 every button up
  bool pressed = false;
};

struct DecodedInput {
  std::vector<TerminalInput> inputs;
  std::size_t used = 0;  // bytes taken; the rest begins an unfinished sequence
};

// Pre: `bytes` is everything the terminal sent that was not used yet. When `final`
// is false an unfinished sequence at the end is left for later; when true (nothing
// more came within the escape delay) a lone Esc is the Esc key and any other
// fragment is dropped. Mouse reports count only on the `columns` x 25 cells the
// screen is drawn on (more than 80 in the wide layout).
DecodedInput DecodeTerminalInput(std::string_view bytes, bool final,
                                 int columns = CellScreen::kColumns);

}  // namespace pc
