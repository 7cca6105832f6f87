#pragma once
// The one-line text forms of a virus's two bit sets: ten marks for its
// characteristics ("X" or "."), letters out of "BDFLOP" for its damage.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kDamageLetters = "BDFLOP";

inline std::string CharacteristicsToMarks(std::uint16_t bits) {
  std::string marks;
  for (int k = 0; k < 10; ++k) marks += (bits >> k & 1) ? 'X' : '.';
  return marks;
}

// Position k (from 1) holding "X" or "x" sets bit k - 1; anything behind the
// tenth character is ignored.
inline std::uint16_t MarksToCharacteristics(std::string_view text) {
  std::uint16_t bits = 0;
  for (std::size_t k = 0; k < 10 && k < text.size(); ++k) {
    if (text[k] == 'X' || text[k] == 'x') bits = static_cast<std::uint16_t>(bits | 1u << k);
  }
  return bits;
}

// The letters of the set bits, always in the order B, D, F, L, O, P.
inline std::string DamageToLetters(std::uint8_t bits) {
  std::string letters;
  for (std::size_t k = 0; k < kDamageLetters.size(); ++k) {
    if (bits >> k & 1) letters += kDamageLetters[k];
  }
  return letters;
}

// Each of the letters occurring anywhere (in either case) sets its bit.
inline std::uint8_t LettersToDamage(std::string_view text) {
  std::uint8_t bits = 0;
  for (const char c : text) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const auto k = kDamageLetters.find(upper);
    if (k != std::string_view::npos) bits = static_cast<std::uint8_t>(bits | 1u << k);
  }
  return bits;
}

}  // namespace korvane
