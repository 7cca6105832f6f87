/*
 * Builds the record form's three character sets at compile time from printable ASCII 32 to 126. It
 * converts the identifier and the characteristics to and from their edited forms, and it places
 * the browser's first row for a given cursor or page step.
 */
#include "viruslist/virus_form_values.h"

#include <algorithm>
#include <array>

#include "base/text/text_ops.h"
#include "base/virus_marks.h"

namespace korvane {
namespace {

constexpr int kRows = 7;

template <std::size_t N>
struct CharSet {
  std::array<char, N> chars{};
  constexpr std::string_view view() const { return {chars.data(), N}; }
};

template <std::size_t N, class Excluded>
constexpr CharSet<N> BuildChars(Excluded excluded) {
  CharSet<N> set;
  std::size_t n = 0;
  for (char c = ' '; c <= '~'; ++c) {
    if (!excluded(c)) set.chars[n++] = c;
  }
  return set;
}

constexpr bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
// N must equal the number of characters kept, which is 95 minus the excluded ones. For example,
// identifiers keep 95 - 3 - 26 = 66.
constexpr auto kNameChars = BuildChars<94>([](char c) { return c == ','; });
constexpr auto kIdChars =
    BuildChars<66>([](char c) { return c == ',' || c == '[' || c == ']' || IsLower(c); });
constexpr auto kTextChars = BuildChars<69>(IsLower);

}  // namespace

std::string_view VirusNameChars() {
  return kNameChars.view();
}
std::string_view VirusIdChars() {
  return kIdChars.view();
}
std::string_view VirusTextChars() {
  return kTextChars.view();
}

std::string IdForEditing(std::string_view virus_id) {
  // "[ABC]" gives "ABC"; a value shorter than two characters gives an empty string.
  if (virus_id.size() < 2) return {};
  return std::string(virus_id.substr(1, virus_id.size() - 2));
}

std::string IdFromEditing(std::string_view typed) {
  return "[" + text::Trim(typed) + "]";
}

std::string MarksForEditing(std::uint16_t characteristics) {
  return characteristics == 0 ? std::string() : CharacteristicsToMarks(characteristics);
}

bool RecordIsComplete(const VirusRecord& record) {
  // An added record whose identifier was never edited has none at all.
  const std::string id = text::Trim(record.VirusId.view());
  return !text::Trim(record.Name.view()).empty() && id != "[]" && !id.empty();
}

int BrowserTop(int cursor, int count) {
  int top = 1;
  // With count 20 and cursor 10, top is 7, which puts the cursor on the fourth row. With cursor 19
  // it is 14, so the last page is full. With count 5 and cursor 5, the result -1 is raised to 1.
  if (cursor > 3) top = count - 3 >= cursor ? cursor - 3 : count - (kRows - 1);
  return std::max(top, 1);
}

int BrowserPageTop(int top, int step, int count) {
  // When there are fewer than seven records, the upper bound max(count - 6, 1) pins the first row
  // to 1.
  return std::clamp(top + step, 1, std::max(count - (kRows - 1), 1));
}

}  // namespace korvane
