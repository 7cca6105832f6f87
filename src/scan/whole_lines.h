#pragma once
// Whole lines: what the outside programs print, line by line, as the output window
// would show each line if it were as wide as the line and never scrolled. The
// window cuts a line at 80 columns and keeps the last 22 rows; the record of an
// unattended run needs every line. A CR goes back to the line's start, so a
// progress count rewritten in place is given once, in its last form.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace korvane {

class WholeLines {
 public:
  // A longer line goes on in a further line, as the window wraps at its width.
  static constexpr std::size_t kMostColumns = 16384;

  // Receives each line in code page 437, without its line end or trailing blanks.
  // Blank lines before the first text and after the last are left out.
  using LineSink = std::function<void(std::string_view line)>;

  explicit WholeLines(LineSink sink) : sink_(std::move(sink)) {}

  // Console bytes as the window receives them: LF ends a line, CR goes back to its
  // start, backspace back one column; a bell shows nothing; every other byte is a
  // glyph.
  void Feed(std::string_view bytes);
  // A program ended: as in the window, the rest of the line from the cursor on is
  // blank, and the next program's output goes on from there.
  void CutAtCursor();
  // The run's end: the line not ended yet, if it holds text.
  void Finish();

 private:
  void PutGlyphs(std::string_view glyphs);
  void EndLine();

  LineSink sink_;
  std::string line_;
  std::size_t column_ = 0;
  bool text_seen_ = false;       // a line with text was given
  std::size_t blank_lines_ = 0;  // blank lines held back until text follows
};

}  // namespace korvane
