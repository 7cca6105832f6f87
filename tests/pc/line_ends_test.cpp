/*
 * Checks NextLoneLineFeed against a table. Each case gives bytes, a start offset and whether the
 * previous write ended in a CR. It expects the offset of the first LF at or after the start with
 * no CR just before it, or npos.
 */
#include "pc/dos/line_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

constexpr auto kNone = std::string_view::npos;

TEST(LineEnds, FindsEachLineFeedThatNoCarriageReturnComesBefore) {
  const std::string x15(15, 'x');
  const std::string crlf_lines = [] {
    std::string lines;
    // Twenty CR LF lines make input many times sixteen bytes long with no lone LF.
    for (int i = 0; i < 20; ++i) lines += "C:\\GAMES\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
    return lines;
  }();
  const struct {
    const char* name;
    std::string bytes;
    std::size_t from;
    // A CR ending the previous write shields only byte 0, so for "\n\n" the answer is 1.
    bool after_cr;
    std::size_t lone;
  } cases[] = {
      {"nothing", "", 0, false, kNone},
      {"LF first", "\nx", 0, false, 0},
      {"LF first after a CR", "\nx", 0, true, kNone},
      {"a CR before a write counts only for its first byte", "\n\n", 0, true, 1},
      {"CR LF lines", crlf_lines, 0, false, kNone},
      {"CR LF lines, then a lone LF", crlf_lines + "end\n", 0, false, crlf_lines.size() + 3},
      {"CR and LF across sixteen bytes", x15 + "\r\n" + x15 + "\n", 0, false, 32},
      {"a lone LF at the sixteenth byte", x15 + "\n" + x15, 0, false, 15},
      {"a lone LF at the seventeenth byte", x15 + "x\n" + x15, 0, false, 16},
      {"from a place on", "a\nb\nc\r\nd\n", 2, false, 3},
      {"from past the last one", "a\nb\r\n", 2, false, kNone},
      {"a CR LF in the middle is no stop", x15 + x15 + "\r\n" + x15 + "\n", 1, false, 47},
  };
  for (const auto& c : cases) {
    // Labels each failure with its case name.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextLoneLineFeed(c.bytes, c.from, c.after_cr), c.lone);
  }
}

}  // namespace
}  // namespace pc
