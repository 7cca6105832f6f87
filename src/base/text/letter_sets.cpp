/*
 * Builds letter sets by checking 'A' to 'Z' against a text, and the name characters once on first
 * use.
 */
#include "base/text/letter_sets.h"

namespace korvane::text {

std::string SortedLetters(std::string_view text) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (text.find(c) != std::string_view::npos) letters += c;
  }
  return letters;
}

std::string LettersNotIn(std::string_view text) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (text.find(c) == std::string_view::npos) letters += c;
  }
  return letters;
}

std::string_view NameChars() {
  // Space to tilde is 95 characters; leaving out the 26 lower-case letters keeps 69, as
  // kNameCharArray holds.
  static const std::string chars = [] {
    std::string all;
    for (char c = ' '; c <= '~'; ++c) {
      if (c < 'a' || c > 'z') all += c;
    }
    return all;
  }();
  return chars;
}

}  // namespace korvane::text
