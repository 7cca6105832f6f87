#include "pc/host/terminal/terminal_keys.h"

#include <optional>

#include "pc/cp437.h"
#include "pc/host/us_keyboard.h"
#include "pc/video/cell_screen.h"

namespace pc {
namespace {

namespace mc = make_code;

constexpr char kEsc = '\x1B';

TerminalInput Key(std::uint16_t word, std::string text = {}) {
  TerminalInput in;
  in.key_word = word;
  in.text = std::move(text);
  return in;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
KeyModifiers ModifiersOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 2) != 0};
}

std::optional<TerminalInput> NamedKey(std::uint8_t make, KeyModifiers mods) {
  const auto word = PcKeyWord(make, mods);
  if (!word) return std::nullopt;
  return Key(*word);
}

// The final letter of "ESC [ A" or "ESC O A" style sequences.
std::optional<std::uint8_t> LetterKey(char final) {
  switch (final) {
    case 'A':
      return mc::kUp;
    case 'B':
      return mc::kDown;
    case 'C':
      return mc::kRight;
    case 'D':
      return mc::kLeft;
    case 'H':
      return mc::kHome;
    case 'F':
      return mc::kEnd;
    case 'P':
      return mc::kF1;
    case 'Q':
      return mc::kF1 + 1;
    case 'R':
      return mc::kF1 + 2;
    case 'S':
      return mc::kF1 + 3;
    case 'M':
      return mc::kEnter;  // the numeric pad's Enter in application mode
    default:
      return std::nullopt;
  }
}

// The number of "ESC [ n ~".
std::optional<std::uint8_t> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return mc::kHome;
    case 2:
      return mc::kIns;
    case 3:
      return mc::kDel;
    case 4:
    case 8:
      return mc::kEnd;
    case 5:
      return mc::kPgUp;
    case 6:
      return mc::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<std::uint8_t>(mc::kF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<std::uint8_t>(mc::kF1 + 5 + n - 17);
    case 23:
      return mc::kF11;
    case 24:
      return mc::kF12;
    default:
      return std::nullopt;
  }
}

// A character typed alone: its key word (Ctrl-letters and the like included).
std::optional<TerminalInput> CharacterKey(std::uint8_t byte, bool alt) {
  if (byte == 0x7F || byte == 0x08) return NamedKey(mc::kBackspace, {.alt = alt});
  if (byte == '\r' || byte == '\n') return NamedKey(mc::kEnter, {.ctrl = byte == '\n', .alt = alt});
  if (byte == '\t') return NamedKey(mc::kTab, {.alt = alt});
  if (byte == 0) return Key(0x0300);  // Ctrl-Space and Ctrl-@ send NUL: Ctrl-2's word
  if (byte < 0x20) {
    // Ctrl-letter: Alt with Ctrl still names the letter's key.
    if (alt && byte >= 1 && byte <= 26) {
      return NamedKey(KeyOfChar(static_cast<char>('a' + byte - 1))->make, {.alt = true});
    }
    return Key(CharKeyWord(byte));
  }
  if (alt) {
    char c = static_cast<char>(byte);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto key = KeyOfChar(c);
    if (!key) return std::nullopt;
    return NamedKey(key->make, {.alt = true});
  }
  return Key(CharKeyWord(byte), std::string(1, static_cast<char>(byte)));
}

struct Parsed {
  enum class State { kDone, kUnfinished };
  State state = State::kDone;
  std::size_t length = 0;
  std::optional<TerminalInput> input;
};

Parsed Unfinished() {
  return {Parsed::State::kUnfinished, 0, std::nullopt};
}
Parsed Done(std::size_t length, std::optional<TerminalInput> input = std::nullopt) {
  return {Parsed::State::kDone, length, std::move(input)};
}

// A mouse report's button code `b` (modifier bits 4, 8 and 16 aside) at the
// 1-based cell (column, row): a press of button 0 to 2, a release, or a move,
// on one of the screen's cells (`columns` wide); nothing for the wheel, further
// buttons or a cell off the screen. `release` is the SGR form's final 'm'.
std::optional<TerminalInput> MouseReport(int b, int column, int row, bool release, bool sgr,
                                         int columns) {
  if (b < 0 || (b & ~(3 | 4 | 8 | 16 | 32)) != 0) return std::nullopt;  // wheel, buttons 4 up
  if (column < 1 || column > columns || row < 1 || row > CellScreen::kRows) {
    return std::nullopt;
  }
  TerminalInput in;
  in.kind = TerminalInput::Kind::kMouse;
  in.column = column - 1;
  in.row = row - 1;
  const int button = b & 3;
  if (b & 32) {
    in.button = -1;
  } else if (button == 3) {
    // The older form's "every button up"; the SGR form names the button instead.
    if (sgr) return std::nullopt;
    in.button = -2;
  } else {
    in.button = button;
    in.pressed = !release;
  }
  return in;
}

// Pre: "\x1B[" has just been read; `s` starts after it.
Parsed ControlSequence(std::string_view s, int columns) {
  // X10 mouse report: ESC [ M and three bytes, each 32 + value (cells from 1).
  if (!s.empty() && s[0] == 'M') {
    if (s.size() < 4) return Unfinished();
    const auto value = [&](std::size_t i) { return static_cast<unsigned char>(s[i]) - 32; };
    return Done(4, MouseReport(value(1), value(2), value(3), false, false, columns));
  }
  // Linux console F1..F5: ESC [ [ A .. E.
  if (!s.empty() && s[0] == '[') {
    if (s.size() < 2) return Unfinished();
    if (s[1] >= 'A' && s[1] <= 'E') {
      return Done(2, NamedKey(static_cast<std::uint8_t>(mc::kF1 + (s[1] - 'A')), {}));
    }
    return Done(2, std::nullopt);
  }
  const bool sgr_mouse = !s.empty() && s[0] == '<';
  std::size_t i = sgr_mouse ? 1 : 0;
  std::vector<int> params{0};
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (params.back() < 10000) params.back() = params.back() * 10 + (c - '0');
    } else if (c == ';') {
      params.push_back(0);
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else if (c < 0x20 || c > 0x3F) {
      return Done(i, std::nullopt);  // not a sequence after all
    }
  }
  if (i == s.size()) return Unfinished();
  const char final = s[i];
  const std::size_t length = i + 1;
  if (sgr_mouse) {
    if ((final != 'M' && final != 'm') || params.size() != 3) return Done(length);
    return Done(length, MouseReport(params[0], params[1], params[2], final == 'm', true, columns));
  }
  const KeyModifiers mods = ModifiersOf(params.size() > 1 ? params[1] : 1);
  if (final == '~') {
    const auto make = TildeKey(params[0]);
    return Done(length, make ? NamedKey(*make, mods) : std::nullopt);
  }
  if (final == 'Z') return Done(length, NamedKey(mc::kTab, {.shift = true}));
  const auto make = LetterKey(final);
  return Done(length, make ? NamedKey(*make, mods) : std::nullopt);
}

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool final, int columns) {
  DecodedInput out;
  std::size_t at = 0;
  auto emit = [&](std::optional<TerminalInput> in, std::size_t length) {
    if (in) out.inputs.push_back(std::move(*in));
    at += length;
  };
  while (at < bytes.size()) {
    const std::string_view s = bytes.substr(at);
    const auto byte = static_cast<std::uint8_t>(s[0]);
    if (byte == 0x03) {
      TerminalInput in;
      in.kind = TerminalInput::Kind::kBreak;
      emit(std::move(in), 1);
      continue;
    }
    if (byte == kEsc) {
      if (s.size() == 1) {
        if (!final) break;
        emit(NamedKey(mc::kEsc, {}), 1);
        continue;
      }
      if (s[1] == '[') {
        const Parsed p = ControlSequence(s.substr(2), columns);
        if (p.state == Parsed::State::kUnfinished) {
          if (!final) break;
          at = bytes.size();  // a fragment nobody will finish
          break;
        }
        emit(p.input, 2 + p.length);
        continue;
      }
      if (s[1] == 'O') {
        if (s.size() < 3) {
          if (!final) break;
          emit(CharacterKey('O', /*alt=*/true), 2);  // nothing followed: Alt-O
          continue;
        }
        const auto make = LetterKey(s[2]);
        emit(make ? NamedKey(*make, {}) : std::nullopt, 3);
        continue;
      }
      if (s[1] == kEsc) {
        emit(NamedKey(mc::kEsc, {}), 1);
        continue;
      }
      // Esc before a character: the character with Alt.
      if (static_cast<std::uint8_t>(s[1]) < 0x80) {
        emit(CharacterKey(static_cast<std::uint8_t>(s[1]), /*alt=*/true), 2);
        continue;
      }
      emit(NamedKey(mc::kEsc, {}), 1);
      continue;
    }
    if (byte < 0x80) {
      emit(CharacterKey(byte, false), 1);
      continue;
    }
    const auto decoded = DecodeUtf8(s);
    if (!decoded) {
      // An unfinished character waits for its other bytes; a broken one is dropped.
      const bool may_grow = s.size() < 4 && !final && (byte & 0xC0) == 0xC0;
      if (may_grow) break;
      emit(std::nullopt, 1);
      continue;
    }
    const auto cp = UnicodeToCp437(decoded->c);
    emit(Key(cp ? CharKeyWord(*cp) : 0, std::string(s.substr(0, decoded->length))),
         decoded->length);
  }
  out.used = at;
  return out;
}

}  // namespace pc
