/*
 * Tests the assembler that turns a program's console output into finished lines. It replays
 * carriage returns, backspaces, bells and line feeds as the window would, drops blank lines
 * outside text, and hands each finished line to a callback.
 */
#include "scan/whole_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// The lines `pieces` give, fed one after another, with a program's end (the cut
// at the cursor) after each piece and the run's end after the last.
std::vector<std::string> LinesOf(const std::vector<std::string>& pieces, bool byte_by_byte) {
  std::vector<std::string> lines;
  WholeLines whole([&lines](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& piece : pieces) {
    // Feeding one byte at a time must give the same lines as whole pieces, so no sequence may rely
    // on arriving in a single Feed.
    if (byte_by_byte) {
      for (const char c : piece) whole.Feed(std::string_view(&c, 1));
    } else {
      whole.Feed(piece);
    }
    // After "abcdef\rXY" the cursor sits at column 2; the cut blanks "cdef", so the next piece's
    // "Z" lands there and gives "XYZ".
    whole.CutAtCursor();
  }
  // Finish hands over a line left without an ending, as "last" shows.
  whole.Finish();
  return lines;
}

TEST(WholeLines, EachLineWholeInTheFormTheWindowWouldLastShow) {
  const std::string wide(300, 'w');
  // A line exactly kMostColumns wide is finished at that width, so two more characters start
  // another line.
  const std::string widest(WholeLines::kMostColumns, 'x');
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {"a count rewritten in place", {"Files: 9\rFiles: 10\rFiles: 40\r\n"}, {"Files: 40"}},
      {"a shorter rewrite leaves the tail", {"abcdef\rXY\r\n"}, {"XYcdef"}},
      {"wider than the window", {wide + "\r\n"}, {wide}},
      {"wider than any line: it goes on", {widest + "yz\r\n"}, {widest, "yz"}},
      {"blank lines kept only between texts",
       {"\r\n  \r\nA   \r\n\r\nB\r\n\r\n \r\n"},
       {"A", "", "B"}},
      {"backspace and bell", {"ab\bc\a\r\n"}, {"ac"}},
      {"LF alone keeps the column", {"ab\ncd\r\n"}, {"ab", "  cd"}},
      {"a line not ended at the run's end", {"done\r\nlast"}, {"done", "last"}},
      {"a program's end blanks the rest, the next goes on", {"abcdef\rXY", "Z\r\n"}, {"XYZ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesOf(c.pieces, false), c.lines);
    EXPECT_EQ(LinesOf(c.pieces, true), c.lines);
  }
}

}  // namespace
}  // namespace korvane
