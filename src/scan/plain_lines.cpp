#include "scan/plain_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace korvane {
namespace {

// Every byte the console acts on (bell, backspace, LF, CR) is below 14.
constexpr std::uint8_t kLastControl = 13;

bool Marks(char c) {
  return static_cast<std::uint8_t>(c) <= kLastControl;
}

}  // namespace

PlainLines::PlainLines(const std::array<std::string_view, kMaxKeys>& texts) {
  for (std::size_t i = 0; i < kMaxKeys; ++i) {
    const std::string_view text = texts[i];
    const std::size_t lead = text.find_first_not_of(' ');
    // Any occurrence of the text in a line padded with blanks has this pair
    // among the line's glyphs, as neither character of it is a blank.
    if (lead == std::string_view::npos || lead + 1 >= text.size() || text[lead + 1] == ' ' ||
        Marks(text[lead]) || Marks(text[lead + 1])) {
      usable_ = false;
      return;
    }
    first_[i] = text[lead];
    second_[i] = text[lead + 1];
  }
}

bool PlainLines::KeyAt(const char* at, const char* end) const {
  if (at + 1 >= end) return false;
  for (std::size_t i = 0; i < kMaxKeys; ++i) {
    if (at[0] == first_[i] && at[1] == second_[i]) return true;
  }
  return false;
}

PlainLines::Run PlainLines::Scan(const char* at, const char* end) const {
  Run run{at, 0, {}};
  if (!usable_) return run;
  // Sixteen bytes at a time while the pair after each of them can be read too;
  // a lane is set where a byte below 14 or a key pair starts.
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  using Lanes = std::int8_t __attribute__((vector_size(16)));
  const Bytes blank = {};
  const Bytes first0 = blank + static_cast<std::uint8_t>(first_[0]);
  const Bytes first1 = blank + static_cast<std::uint8_t>(first_[1]);
  const Bytes first2 = blank + static_cast<std::uint8_t>(first_[2]);
  const Bytes second0 = blank + static_cast<std::uint8_t>(second_[0]);
  const Bytes second1 = blank + static_cast<std::uint8_t>(second_[1]);
  const Bytes second2 = blank + static_cast<std::uint8_t>(second_[2]);
  const auto first_mark = [&](const char* block) -> int {
    Bytes here;
    Bytes next;
    std::memcpy(&here, block, sizeof here);
    std::memcpy(&next, block + 1, sizeof next);
    const Lanes hits = (here <= kLastControl) | ((here == first0) & (next == second0)) |
                       ((here == first1) & (next == second1)) |
                       ((here == first2) & (next == second2));
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &hits, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&hits) + sizeof low, sizeof high);
    if (low != 0) return std::countr_zero(low) / 8;
    if (high != 0) return 8 + std::countr_zero(high) / 8;
    return 16;
  };
  constexpr bool kLanesInOrder = std::endian::native == std::endian::little;

  const char* line = at;
  for (const char* next = at;;) {
    const char* mark = nullptr;
    if (kLanesInOrder && next + 17 <= end) {
      const int lane = first_mark(next);
      if (lane == 16) {
        next += 16;
        // No CR by column 80: the line wraps.
        if (static_cast<std::size_t>(next - line) > kMaxGlyphs + 1) return run;
        continue;
      }
      mark = next + lane;
    } else {
      while (next < end && !Marks(*next) && !KeyAt(next, end)) ++next;
      if (next == end) return run;  // the line is cut off
      mark = next;
    }
    if (static_cast<std::size_t>(mark - line) > kMaxGlyphs) return run;
    const char c = *mark;
    if (!Marks(c)) return run;  // a key pair
    if (c != '\r' && c != '\n' && c != '\a' && c != '\b') {
      next = mark + 1;  // drawn as a glyph
      continue;
    }
    if (c != '\r' || mark + 1 >= end || mark[1] != '\n') return run;
    run.starts[run.lines % kKeptStarts] = line;
    line = next = mark + 2;
    run.end = line;
    ++run.lines;
  }
}

}  // namespace korvane
