#pragma once
// Letter sets: the letters of a text in alphabetical order, the letters a
// text leaves out, and the characters the set-up's names and password take.

#include <string>
#include <string_view>

namespace korvane::text {

// The letters "A" to "Z" occurring in `text`, each once, in alphabetical
// order; every other character is dropped.
std::string SortedLetters(std::string_view text);
// The letters "A" to "Z" not occurring in `text`, in alphabetical order.
std::string LettersNotIn(std::string_view text);

// Every printable character but the lower-case letters (typed letters come in
// upper case): what program names, folders and the password take.
std::string_view NameChars();

}  // namespace korvane::text
