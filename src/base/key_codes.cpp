#include "base/key_codes.h"

#include "pc/input/keyboard.h"

namespace korvane::keys {
namespace {

// Runs of scan codes, in list order.
struct ScanRun {
  std::uint8_t first;
  std::uint8_t last;
};
constexpr std::array<ScanRun, 14> kExtendedRuns = {{
    {16, 25},    // Alt-Q .. Alt-P
    {30, 38},    // Alt-A .. Alt-L
    {44, 50},    // Alt-Z .. Alt-M
    {59, 68},    // F1 .. F10
    {71, 73},    // Home, Up, PgUp
    {75, 75},    // Left
    {77, 77},    // Right
    {79, 81},    // End, Down, PgDn
    {82, 83},    // Ins, Del
    {84, 93},    // Shift-F1 .. Shift-F10
    {94, 103},   // Ctrl-F1 .. Ctrl-F10
    {104, 113},  // Alt-F1 .. Alt-F10
    {114, 129},  // Ctrl-PrtSc .. Ctrl-Home, Alt-1 .. Alt-0
    {132, 140},  // Ctrl-PgUp, F11, F12 and their Shift, Ctrl and Alt forms
}};

constexpr std::array<std::uint8_t, kExtendedKeyCount> BuildList() {
  std::array<std::uint8_t, kExtendedKeyCount> list{};
  std::size_t n = 0;
  for (const ScanRun& run : kExtendedRuns) {
    for (int s = run.first; s <= run.last; ++s) list[n++] = static_cast<std::uint8_t>(s);
  }
  return list;
}

constexpr std::array<std::uint8_t, kExtendedKeyCount> kExtendedKeyList = BuildList();
static_assert(kExtendedKeyList[kcAltV - 6] == 47);
static_assert(kExtendedKeyList[kcF10 - 6] == 68);
static_assert(kExtendedKeyList[kcCtrlHome - 6] == 119);
static_assert(kExtendedKeyList[kcAltF12 - 6] == 140);

}  // namespace

const std::array<std::uint8_t, kExtendedKeyCount>& ExtendedKeyList() {
  return kExtendedKeyList;
}

KeyCodeValue KeyCodeOfScanCode(std::uint8_t scan_code) {
  for (std::size_t p = 0; p < kExtendedKeyList.size(); ++p) {
    if (kExtendedKeyList[p] == scan_code) return static_cast<KeyCodeValue>(6 + p);
  }
  return kcNone;
}

KeyCodeValue KeyCodeOfChar(std::uint8_t ch) {
  if (ch == 8) return kcBackspace;
  if (ch == 13) return kcEnter;
  if (ch == 27) return kcEsc;
  if (ch >= 1 && ch <= 31) return kcControl;
  if (ch >= '0' && ch <= '9') return kcDigit;
  return kcChar;
}

Key DecodeKeyWord(std::uint16_t word) {
  const auto [ch, scan] = pc::SplitKeyWord(word);
  if (ch == 0) return {0, KeyCodeOfScanCode(scan)};
  return {ch, KeyCodeOfChar(ch)};
}

std::uint8_t ItemOfKeyCode(KeyCodeValue code) {
  return code < kcItem1 ? 0 : static_cast<std::uint8_t>(code - 107);
}

}  // namespace korvane::keys
