/*
 * Holds one row per US key with the key word it gives bare and with Shift, Ctrl and Alt, built by
 * constexpr helpers per kind of key. PcKeyWord finds a row by make code and picks one column.
 * KeyOfChar searches the rows by character, unshifted column first. CharKeyWord joins the two and
 * falls back to control keys and the bare byte. MakeCodeOfName maps key names to make codes.
 */
#include "pc/host/us_keyboard.h"

#include <array>
#include <cctype>

namespace pc {
namespace {

struct KeyRow {
  std::uint8_t make;
  // Key words without modifiers, with Shift, Ctrl and Alt; 0 for none.
  std::uint16_t normal, shift, ctrl, alt;
};

// High byte the make code, low byte the character: Word(0x1E, 'a') is 0x1E61.
constexpr std::uint16_t Word(std::uint8_t make, unsigned ch) {
  return static_cast<std::uint16_t>(make << 8 | ch);
}

constexpr KeyRow Letter(std::uint8_t make, char lower) {
  const auto c = static_cast<unsigned>(lower);
  // Shift clears bit 0x20 and Ctrl keeps the low five bits: 'q' (0x71) at 0x10 gives 0x1071,
  // 0x1051, 0x1011, and Alt 0x1000.
  return {make, Word(make, c), Word(make, c - 0x20), Word(make, c & 0x1F), Word(make, 0)};
}

constexpr KeyRow Symbol(std::uint8_t make, char normal, char shifted, std::uint16_t ctrl) {
  return {make, Word(make, static_cast<unsigned>(normal)),
          Word(make, static_cast<unsigned>(shifted)), ctrl, Word(make, 0)};
}

// Alt with a digit row key gives the scan codes 0x78..0x83 (Alt-1 .. Alt-=).
constexpr KeyRow Digit(std::uint8_t make, char normal, char shifted, std::uint16_t ctrl) {
  // Alt moves to scan code make + 0x76 with character 0, so '1' at 0x02 gives 0x7800; a ctrl of 0
  // leaves Ctrl with that key without a word.
  return {make, Word(make, static_cast<unsigned>(normal)),
          Word(make, static_cast<unsigned>(shifted)), ctrl,
          Word(static_cast<std::uint8_t>(make + 0x76), 0)};
}

constexpr KeyRow Function(std::uint8_t n) {  // F1..F10
  // Each modifier has its own block of scan codes offset by n: F1 gives 0x3B00, Shift 0x5400, Ctrl
  // 0x5E00, Alt 0x6800.
  return {static_cast<std::uint8_t>(0x3A + n), Word(static_cast<std::uint8_t>(0x3A + n), 0),
          Word(static_cast<std::uint8_t>(0x53 + n), 0),
          Word(static_cast<std::uint8_t>(0x5D + n), 0),
          Word(static_cast<std::uint8_t>(0x67 + n), 0)};
}

// No character: Shift gives the unmodified word, while Ctrl and Alt switch to other scan codes.
constexpr KeyRow Cursor(std::uint8_t make, std::uint8_t ctrl, std::uint8_t alt) {
  return {make, Word(make, 0), Word(make, 0), Word(ctrl, 0), Word(alt, 0)};
}

// Each make code appears once; lookups by make code or character return the first matching row.
constexpr std::array kRows = {
    KeyRow{0x01, 0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    Digit(0x02, '1', '!', 0),
    Digit(0x03, '2', '@', 0x0300),
    Digit(0x04, '3', '#', 0),
    Digit(0x05, '4', '$', 0),
    Digit(0x06, '5', '%', 0),
    Digit(0x07, '6', '^', 0x071E),
    Digit(0x08, '7', '&', 0),
    Digit(0x09, '8', '*', 0),
    Digit(0x0A, '9', '(', 0),
    Digit(0x0B, '0', ')', 0),
    Digit(0x0C, '-', '_', 0x0C1F),
    Digit(0x0D, '=', '+', 0),
    KeyRow{0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    KeyRow{0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    Letter(0x10, 'q'),
    Letter(0x11, 'w'),
    Letter(0x12, 'e'),
    Letter(0x13, 'r'),
    Letter(0x14, 't'),
    Letter(0x15, 'y'),
    Letter(0x16, 'u'),
    Letter(0x17, 'i'),
    Letter(0x18, 'o'),
    Letter(0x19, 'p'),
    Symbol(0x1A, '[', '{', 0x1A1B),
    Symbol(0x1B, ']', '}', 0x1B1D),
    KeyRow{0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    Letter(0x1E, 'a'),
    Letter(0x1F, 's'),
    Letter(0x20, 'd'),
    Letter(0x21, 'f'),
    Letter(0x22, 'g'),
    Letter(0x23, 'h'),
    Letter(0x24, 'j'),
    Letter(0x25, 'k'),
    Letter(0x26, 'l'),
    Symbol(0x27, ';', ':', 0),
    Symbol(0x28, '\'', '"', 0),
    Symbol(0x29, '`', '~', 0),
    Symbol(0x2B, '\\', '|', 0x2B1C),
    Letter(0x2C, 'z'),
    Letter(0x2D, 'x'),
    Letter(0x2E, 'c'),
    Letter(0x2F, 'v'),
    Letter(0x30, 'b'),
    Letter(0x31, 'n'),
    Letter(0x32, 'm'),
    Symbol(0x33, ',', '<', 0),
    Symbol(0x34, '.', '>', 0),
    Symbol(0x35, '/', '?', 0),
    KeyRow{0x39, 0x3920, 0x3920, 0x3920, 0x3920},  // Space
    Function(1),
    Function(2),
    Function(3),
    Function(4),
    Function(5),
    Function(6),
    Function(7),
    Function(8),
    Function(9),
    Function(10),
    Cursor(0x47, 0x77, 0x97),                      // Home
    Cursor(0x48, 0x8D, 0x98),                      // Up
    Cursor(0x49, 0x84, 0x99),                      // PgUp
    Cursor(0x4B, 0x73, 0x9B),                      // Left
    Cursor(0x4D, 0x74, 0x9D),                      // Right
    Cursor(0x4F, 0x75, 0x9F),                      // End
    Cursor(0x50, 0x91, 0xA0),                      // Down
    Cursor(0x51, 0x76, 0xA1),                      // PgDn
    Cursor(0x52, 0x92, 0xA2),                      // Ins
    Cursor(0x53, 0x93, 0xA3),                      // Del
    KeyRow{0x57, 0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    KeyRow{0x58, 0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};

// Linear search; nullptr for a make code with no row, such as 0x1D.
const KeyRow* RowOf(std::uint8_t make) {
  for (const KeyRow& row : kRows) {
    if (row.make == make) return &row;
  }
  return nullptr;
}

struct KeyName {
  std::string_view name;
  std::uint8_t make;
};

constexpr std::array<KeyName, 17> kNames = {{
    {"enter", make_code::kEnter},
    {"esc", make_code::kEsc},
    {"backspace", make_code::kBackspace},
    {"tab", make_code::kTab},
    {"space", make_code::kSpace},
    {"up", make_code::kUp},
    {"down", make_code::kDown},
    {"left", make_code::kLeft},
    {"right", make_code::kRight},
    {"home", make_code::kHome},
    {"end", make_code::kEnd},
    {"pgup", make_code::kPgUp},
    {"pgdn", make_code::kPgDn},
    {"ins", make_code::kIns},
    {"del", make_code::kDel},
    {"f11", make_code::kF11},
    {"f12", make_code::kF12},
}};

// Only `a` is lowered, so `b` must already be lower case, as every entry of kNames is.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint16_t> PcKeyWord(std::uint8_t make, KeyModifiers mods) {
  const KeyRow* row = RowOf(make);
  if (!row) return std::nullopt;
  // Alt wins over Ctrl and Ctrl over Shift, so Ctrl-Shift-A gives the Ctrl word 0x1E01.
  const std::uint16_t word = mods.alt     ? row->alt
                             : mods.ctrl  ? row->ctrl
                             : mods.shift ? row->shift
                                          : row->normal;
  // A stored 0 marks a combination without a word, such as Digit's ctrl 0 for Ctrl-1.
  if (word == 0) return std::nullopt;
  return word;
}

std::optional<CharKey> KeyOfChar(char c) {
  const auto ch = static_cast<unsigned char>(c);
  if (ch < 0x20 || ch > 0x7E) return std::nullopt;
  for (const KeyRow& row : kRows) {
    // The unshifted column is searched first, so space, which Space's row gives with and without
    // Shift, comes back without Shift.
    if ((row.normal & 0xFF) == ch) return CharKey{row.make, false};
  }
  for (const KeyRow& row : kRows) {
    if ((row.shift & 0xFF) == ch) return CharKey{row.make, true};
  }
  return std::nullopt;
}

std::uint16_t CharKeyWord(std::uint8_t ch) {
  if (const auto key = KeyOfChar(static_cast<char>(ch))) {
    // The found column holds `ch` in its low byte, which is at least 0x20, so the word is nonzero
    // and the optional is set.
    return *PcKeyWord(key->make, {.shift = key->shift});
  }
  // Control bytes try the unmodified words of Enter, Tab, Backspace and Esc first, then the first
  // row whose Ctrl word carries the byte: 0x01 gives Ctrl-A's 0x1E01.
  if (ch >= 1 && ch < 0x20) {
    for (const std::uint8_t make :
         {make_code::kEnter, make_code::kTab, make_code::kBackspace, make_code::kEsc}) {
      if ((RowOf(make)->normal & 0xFF) == ch) return RowOf(make)->normal;
    }
    for (const KeyRow& row : kRows) {
      if (row.ctrl != 0 && (row.ctrl & 0xFF) == ch) return row.ctrl;
    }
  }
  // Everything else keeps scan code 0: 0xB0 gives 0x00B0, and 0 gives 0.
  return ch;
}

std::optional<std::uint8_t> MakeCodeOfName(std::string_view name) {
  for (const KeyName& k : kNames) {
    if (EqualsIgnoringCase(name, k.name)) return k.make;
  }
  // "F11" and "F12" matched in kNames above, so only F1..F10 count here: "f10" gives kF1 + 9,
  // while "F0", "F05" and "F13" give nullopt.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    const std::string_view digits = name.substr(1);
    if (digits.size() <= 2 && digits[0] != '0') {
      int n = 0;
      for (const char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        n = n * 10 + (d - '0');
      }
      if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(make_code::kF1 + n - 1);
    }
  }
  return std::nullopt;
}

}  // namespace pc
