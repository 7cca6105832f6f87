/*
 * Turns raw console bytes into finished lines. Feed splits the bytes at control codes, PutGlyphs
 * writes each run of glyphs into the current line at the cursor column, and EndLine trims the line
 * and hands it to the sink, holding blank lines back until text follows.
 */
#include "scan/whole_lines.h"

#include <algorithm>

namespace korvane {
namespace {

// The bytes the console acts on, as in the output window.
bool IsControl(char c) {
  return c == '\a' || c == '\b' || c == '\n' || c == '\r';
}

}  // namespace

void WholeLines::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto control = std::find_if(bytes.begin(), bytes.end(), IsControl);
    const auto glyphs = static_cast<std::size_t>(control - bytes.begin());
    if (glyphs > 0) PutGlyphs(bytes.substr(0, glyphs));
    // A run with no control byte after it is done, and the line stays open for the next Feed.
    if (control == bytes.end()) return;
    switch (*control) {
      case '\n':
        // As in the window, the next line starts in the same column.
        EndLine();
        break;
      case '\r':
        column_ = 0;
        break;
      case '\b':
        if (column_ > 0) --column_;
        break;
      default:
        break;  // the bell
    }
    bytes.remove_prefix(glyphs + 1);
  }
}

void WholeLines::PutGlyphs(std::string_view glyphs) {
  while (!glyphs.empty()) {
    if (column_ >= kMostColumns) {
      column_ = 0;
      EndLine();
    }
    const std::string_view piece = glyphs.substr(0, kMostColumns - column_);
    if (line_.size() < column_) line_.resize(column_, ' ');
    line_.replace(column_, std::min(piece.size(), line_.size() - column_), piece);
    column_ += piece.size();
    glyphs.remove_prefix(piece.size());
  }
}

void WholeLines::EndLine() {
  // A line of only blanks gives npos here; npos + 1 wraps to 0, so the whole line is erased.
  line_.erase(line_.find_last_not_of(' ') + 1);
  if (line_.empty()) {
    if (text_seen_) ++blank_lines_;
  } else {
    for (; blank_lines_ > 0; --blank_lines_) sink_({});
    sink_(line_);
    text_seen_ = true;
  }
  line_.clear();
}

void WholeLines::CutAtCursor() {
  if (line_.size() > column_) line_.resize(column_);
}

void WholeLines::Finish() {
  EndLine();
  // Blank lines still held back are dropped, so none comes after the last text.
  blank_lines_ = 0;
  column_ = 0;
}

}  // namespace korvane
