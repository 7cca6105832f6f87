#pragma once
// Key codes: the byte the key readers give with every key or click, and the
// sets of codes that end fields and lists. Both programs use the same values;
// the update utility has no mouse codes.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace korvane::keys {

using KeyCodeValue = std::uint8_t;

inline constexpr KeyCodeValue kcControl = 0;  // a control character other than 8, 13, 27
inline constexpr KeyCodeValue kcBackspace = 1;
inline constexpr KeyCodeValue kcEnter = 2;
inline constexpr KeyCodeValue kcEsc = 3;
inline constexpr KeyCodeValue kcDigit = 4;
inline constexpr KeyCodeValue kcChar = 5;  // any other character (also a zone with a letter)

// Extended keys: 5 + the position of the scan code in ExtendedKeyList.
inline constexpr KeyCodeValue kcAltQ = 6, kcAltW = 7, kcAltE = 8, kcAltR = 9, kcAltT = 10,
                              kcAltY = 11, kcAltU = 12, kcAltI = 13, kcAltO = 14, kcAltP = 15;
inline constexpr KeyCodeValue kcAltA = 16, kcAltS = 17, kcAltD = 18, kcAltF = 19, kcAltG = 20,
                              kcAltH = 21, kcAltJ = 22, kcAltK = 23, kcAltL = 24;
inline constexpr KeyCodeValue kcAltZ = 25, kcAltX = 26, kcAltC = 27, kcAltV = 28, kcAltB = 29,
                              kcAltN = 30, kcAltM = 31;
inline constexpr KeyCodeValue kcF1 = 32, kcF2 = 33, kcF3 = 34, kcF4 = 35, kcF5 = 36, kcF6 = 37,
                              kcF7 = 38, kcF8 = 39, kcF9 = 40, kcF10 = 41;
inline constexpr KeyCodeValue kcHome = 42, kcUp = 43, kcPgUp = 44, kcLeft = 45, kcRight = 46,
                              kcEnd = 47, kcDown = 48, kcPgDn = 49, kcIns = 50, kcDel = 51;
inline constexpr KeyCodeValue kcShiftF1 = 52;  // .. Shift-F10 = 61
inline constexpr KeyCodeValue kcCtrlF1 = 62;   // .. Ctrl-F10 = 71
inline constexpr KeyCodeValue kcAltF1 = 72;    // .. Alt-F10 = 81
inline constexpr KeyCodeValue kcCtrlPrtSc = 82, kcCtrlLeft = 83, kcCtrlRight = 84, kcCtrlEnd = 85,
                              kcCtrlPgDn = 86, kcCtrlHome = 87;
inline constexpr KeyCodeValue kcAlt1 = 88;  // .. Alt-9 = 96, Alt-0 = 97
inline constexpr KeyCodeValue kcCtrlPgUp = 98;
inline constexpr KeyCodeValue kcF11 = 99, kcF12 = 100, kcShiftF11 = 101, kcShiftF12 = 102,
                              kcCtrlF11 = 103, kcCtrlF12 = 104, kcAltF11 = 105, kcAltF12 = 106;

// An extended key not in the list, a click outside every zone, or no key at all.
inline constexpr KeyCodeValue kcNone = 107;
// A click on row n of a zone column: kcItem1 + n - 1.
inline constexpr KeyCodeValue kcItem1 = 108;
inline constexpr KeyCodeValue kcItem30 = 137;

// Scan codes of the extended keys, in list order; position p (from 1) gives
// key code 5 + p.
inline constexpr std::size_t kExtendedKeyCount = 101;
const std::array<std::uint8_t, kExtendedKeyCount>& ExtendedKeyList();

// The key code of an extended key's scan code (kcNone when it is not listed).
KeyCodeValue KeyCodeOfScanCode(std::uint8_t scan_code);
// The key code of a typed character 1..255.
KeyCodeValue KeyCodeOfChar(std::uint8_t ch);

// A key as both programs' key readers return it, a value the reader hands to
// its caller: the character (0 for an extended key, also one the enhanced
// keyboard marks with E0; a click's zone character) and its key code.
struct Key {
  std::uint8_t ch = 0;
  KeyCodeValue code = kcNone;
};
// A BIOS key word as a key.
Key DecodeKeyWord(std::uint16_t word);
// 0 below kcItem1, else the row number the code stands for.
std::uint8_t ItemOfKeyCode(KeyCodeValue code);

// A set of KeyCodes.
class KeySet {
 public:
  constexpr KeySet() = default;
  constexpr KeySet(std::initializer_list<KeyCodeValue> codes) {
    for (const KeyCodeValue c : codes) Add(c);
  }
  constexpr KeySet& Add(KeyCodeValue code) {
    bits_[code / 64] |= std::uint64_t{1} << (code % 64);
    return *this;
  }
  constexpr KeySet& AddRange(KeyCodeValue first, KeyCodeValue last) {
    for (int c = first; c <= last; ++c) Add(static_cast<KeyCodeValue>(c));
    return *this;
  }
  constexpr KeySet operator+(const KeySet& other) const {
    KeySet s = *this;
    for (std::size_t i = 0; i < bits_.size(); ++i) s.bits_[i] |= other.bits_[i];
    return s;
  }
  constexpr bool Contains(KeyCodeValue code) const {
    return (bits_[code / 64] >> (code % 64)) & 1U;
  }

 private:
  std::array<std::uint64_t, 4> bits_{};
};

inline constexpr KeySet FieldExitKeys = {kcEnter, kcEsc, kcF10, kcUp, kcDown};
inline constexpr KeySet ItemKeys = KeySet().AddRange(kcItem1, kcItem30);
inline constexpr KeySet FieldExitKeysMouse = FieldExitKeys + ItemKeys;

}  // namespace korvane::keys
