#pragma once
// Plain lines: what nearly all of a long scan's output is. A plain line is at
// most 79 glyphs followed by CR LF, and holds none of the pairs of characters
// that begin a text the capture looks for. Written at the bottom of the output
// window onto a blank row, such a line changes nothing but the window's text,
// so a run of them can be kept without looking at each line on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/line_blocks.h"

namespace korvane {

class PlainLines {
 public:
  static constexpr std::size_t kMaxGlyphs = 79;
  static constexpr std::size_t kMaxKeys = 3;

  // `texts`: the texts looked for in completed lines. Each is keyed on its first
  // non-blank character and the one after it; a text that cannot be keyed so
  // (no second character, a blank or a control byte in the pair) leaves no line
  // plain.
  explicit PlainLines(const std::array<std::string_view, kMaxKeys>& texts);
  // No texts known: no line is plain.
  PlainLines() : usable_(false) {}

  // A run knows where each of its last kLastStarts lines starts: more than the
  // window shows.
  static constexpr std::size_t kLastStarts = 24;
  static constexpr std::size_t kKeptStarts = 32;
  struct Run {
    const char* end;    // just past the last plain line's LF; the start if none
    std::size_t lines;  // how many plain lines start the bytes
    // Line i (counted from 0) starts at starts[i % kKeptStarts], for the last
    // kLastStarts lines.
    std::array<const char*, kKeptStarts> starts;
  };
  // The plain lines at the start of [at, end). A line cut off by `end` is not
  // counted.
  Run Scan(const char* at, const char* end) const;

 private:
  bool KeyAt(const char* at, const char* end) const;
  // Line by line from the start of one, up to the first that is not plain.
  void PassLines(const char* line, const char* end, Run& run) const;

  bool usable_ = true;
  std::array<char, kMaxKeys> first_{};
  std::array<char, kMaxKeys> second_{};
  // Stops at bells, backspaces and the key pairs; built once, as the keys are.
  pc::LineBlocks blocks_{{'\a', '\b'}, {}};
};

}  // namespace korvane
