#pragma once
// Text utilities shared by both programs. Texts are short strings: at most 255
// characters, and every result is cut there.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::text {

inline constexpr std::size_t kMaxText = 255;

// `text` followed by blanks up to length n; a longer text comes back unchanged.
std::string PadRight(std::string_view text, std::size_t n);
// Without trailing blanks; Trim also without leading ones.
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
// Letters a to z in upper case; everything else unchanged.
std::string UpperCase(std::string_view text);
std::string RepeatText(std::size_t count, std::string_view text);
// Decimal, right-aligned in `width` (0: the bare digits).
std::string IntToText(long value, std::size_t width);
// Deletes `count` characters from position `index` (from 1); `count` is cut to
// the characters there; an index outside the text deletes nothing.
std::string DeleteChars(std::string_view text, std::size_t index, std::size_t count);

// Below `low` gives `high`, above `high` gives `low` (menus wrap around).
int WrapIntoRange(int value, int low, int high);
int ClampIntoRange(int value, int low, int high);

// The first n bytes of a and b differ (n at most 26).
bool BytesDiffer(const void* a, const void* b, std::size_t n);

}  // namespace korvane::text
