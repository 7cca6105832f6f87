/*
 * Padding, trimming, upper-casing, repeating, number formatting and deletion each return a new
 * std::string. Padding, repeating and number results go through Cut, so they end at kMaxText
 * characters. Trimming, upper-casing and deletion are not cut. The rest of the file holds two
 * range helpers and a byte compare of at most 26 bytes.
 */
#include "base/text/text_ops.h"

#include <cstring>

namespace korvane::text {
namespace {

// Shorter strings pass unchanged; longer ones keep their first kMaxText characters.
std::string Cut(std::string s) {
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

}  // namespace

std::string PadRight(std::string_view text, std::size_t n) {
  std::string s(text);
  if (s.size() < n) s.append(n - s.size(), ' ');
  return Cut(std::move(s));
}

std::string TrimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  // find_last_not_of gives npos for an empty or all-blank text, so the result is empty; otherwise
  // end + 1 is the length kept: "ab  " gives end 1, so "ab".
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Trim(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return TrimRight(text.substr(start));
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string RepeatText(std::size_t count, std::string_view text) {
  std::string s;
  // The loop stops once s reaches kMaxText, so a huge count does not build a long string; the last
  // append may overshoot, and Cut trims it.
  for (std::size_t i = 0; i < count && s.size() < kMaxText; ++i) s += text;
  return Cut(std::move(s));
}

std::string IntToText(long value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return Cut(std::move(s));
}

std::string DeleteChars(std::string_view text, std::size_t index, std::size_t count) {
  std::string s(text);
  // Positions count from 1, so 0 or past the end returns the copy; erase cuts count to what
  // remains: "ABCDE", 4, 9 gives "ABC".
  if (index < 1 || index > s.size()) return s;
  s.erase(index - 1, count);
  return s;
}

int WrapIntoRange(int value, int low, int high) {
  if (value < low) return high;
  if (value > high) return low;
  return value;
}

int ClampIntoRange(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

bool BytesDiffer(const void* a, const void* b, std::size_t n) {
  // At most 26 bytes are compared; for a larger n, only the first 26 decide.
  return std::memcmp(a, b, n < 26 ? n : 26) != 0;
}

}  // namespace korvane::text
