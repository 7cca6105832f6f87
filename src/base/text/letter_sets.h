#pragma once
// Drive letter lists: the letters of a text in alphabetical order, and the
// letters a text leaves out.

#include <string>
#include <string_view>

namespace korvane::text {

// The letters "A" to "Z" occurring in `text`, each once, in alphabetical
// order; every other character is dropped.
std::string SortedLetters(std::string_view text);
// The letters "A" to "Z" not occurring in `text`, in alphabetical order.
std::string LettersNotIn(std::string_view text);

}  // namespace korvane::text
