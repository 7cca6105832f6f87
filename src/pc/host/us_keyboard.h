#pragma once
// The US PC keyboard: which key word the BIOS delivers for a key and the modifier
// keys held. Every host turns its input into key words through this table, so a
// script, a window and a terminal type the same words.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// Modifier keys held. The BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Make codes (scan code set 1) of the keys that have no character of their own.
namespace make_code {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kF11 = 0x57;
inline constexpr std::uint8_t kF12 = 0x58;
}  // namespace make_code

// The key word of a key with modifiers; nullopt when that combination gives none
// (Ctrl-1, for example).
std::optional<std::uint16_t> PcKeyWord(std::uint8_t make, KeyModifiers mods);

// The key of the US keyboard that types an ASCII character 32..126, and whether
// Shift is needed for it.
struct CharKey {
  std::uint8_t make = 0;
  bool shift = false;
};
std::optional<CharKey> KeyOfChar(char c);

// The key word of a typed character of code page 437: printable ASCII through its
// key, Enter, Tab, Backspace, Esc and Ctrl-letters through theirs, anything else as
// typed with Alt on the numeric pad (scan code 0).
std::uint16_t CharKeyWord(std::uint8_t ch);

// Named keys, case-insensitive: Enter Esc Backspace Tab Space Up Down Left Right
// Home End PgUp PgDn Ins Del F1..F12.
std::optional<std::uint8_t> MakeCodeOfName(std::string_view name);

}  // namespace pc
