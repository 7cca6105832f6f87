/*
 * Maps code page 437 bytes to Unicode code points and encodes them as UTF-8. Two lookup tables
 * cover the codes below and above the ASCII range, which maps to itself. Cp437ToUtf8 passes each
 * byte through Cp437ToUnicode, then AppendUtf8.
 */
#include "pc/video/cp437.h"

namespace pc {

namespace {
// Codes 0..31 and 127..255; 32..126 are ASCII.
constexpr std::u32string_view kLow =
    U" \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    U"\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2"
    U"\u25BC";
// Starts at byte 127, so a byte b of 127 or more is kHigh[b - 127].
constexpr std::u32string_view kHigh =
    U"\u2302"
    U"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4"
    U"\u00C5\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5"
    U"\u20A7\u0192\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC"
    U"\u00A1\u00AB\u00BB\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557"
    U"\u255D\u255C\u255B\u2510\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569"
    U"\u2566\u2560\u2550\u256C\u2567\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518"
    U"\u250C\u2588\u2584\u258C\u2590\u2580\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6"
    U"\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248"
    U"\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0";
// The sizes guarantee that every byte value indexes inside one of the two tables.
static_assert(kLow.size() == 32 && kHigh.size() == 129);
}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 32) return kLow[byte];
  // Printable ASCII (32..126) keeps its value as the code point.
  if (byte < 127) return byte;
  return kHigh[byte - 127];
}

// Picks the encoding length by range. Example: U+2580 lies between 0x800 and 0xFFFF, so it takes
// three bytes: 0xE0 | 2, 0x80 | 0x16, 0x80 | 0, that is E2 96 80. Code points from 0x10000 up take
// four bytes.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Each input byte produces at least one output byte; characters outside ASCII grow the string
  // further.
  out.reserve(bytes.size());
  for (const char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

}  // namespace pc
