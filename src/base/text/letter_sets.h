#pragma once
// Letter sets: the letters of a text in alphabetical order, the letters a
// text leaves out, and the characters the set-up's names and password take.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::text {

// The letters "A" to "Z" occurring in `text`, each once, in alphabetical
// order; every other character is dropped.
std::string SortedLetters(std::string_view text);
// The letters "A" to "Z" not occurring in `text`, in alphabetical order.
std::string LettersNotIn(std::string_view text);

// Every printable character but the lower-case letters (typed letters come in
// upper case): what program names, folders, the password and the update
// utility's settings take.
constexpr std::array<char, 69> BuildNameChars() {
  std::array<char, 69> chars{};
  std::size_t n = 0;
  for (char c = ' '; c <= '~'; ++c) {
    if (c < 'a' || c > 'z') chars[n++] = c;
  }
  return chars;
}
inline constexpr std::array<char, 69> kNameCharArray = BuildNameChars();
inline constexpr std::string_view kNameChars(kNameCharArray.data(), kNameCharArray.size());

}  // namespace korvane::text
