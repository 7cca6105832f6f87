#pragma once
// The capture module: while an outside program runs, every character it writes
// to the console is drawn into the output window (80 columns by 22 rows, on the
// left of the main screen) and kept in OutputLines. Each completed line is
// examined: a scanner's reports of infected objects become entries of the
// clean-up queue, and a line holding "^C" marks a program that was broken off.
// The lines and the cursor live as long as the shell: each program's output
// continues where the one before it ended. An unattended run also hands every
// line on whole (see WholeLines).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "scan/clean_up_queue.h"
#include "scan/plain_lines.h"
#include "scan/whole_lines.h"

namespace korvane {

// Where the output window is drawn. Columns and rows count from 1.
class OutputView {
 public:
  virtual ~OutputView() = default;
  // The character of a cell; inverted it marks the cursor while output runs.
  virtual void DrawCell(int column, int row, std::uint8_t ch, bool inverse) = 0;
  // The cursor at rest: the cell filled with the text colour.
  virtual void DrawBlock(int column, int row) = 0;
  // `count` cells from (column, row) on, in the background colour.
  virtual void ClearCells(int column, int row, int count) = 0;
};

class Capture {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 22;
  // The bell a program rings.
  static constexpr unsigned kBellHz = 1000;
  static constexpr pc::Millis kBellMs = 385;

  // InitCapture: every line blank, the cursor at column 1 of row 1, the queue
  // empty, and the texts that mark reports loaded from the message table.
  explicit Capture(pc::Machine& machine);
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Where the window is drawn; null: nowhere (the lines are still kept).
  void SetView(OutputView* view) { view_ = view; }
  // From now on every line the programs print also goes to `sink`, whole; the
  // window stays as it is.
  void KeepWholeLines(WholeLines::LineSink sink) { whole_lines_.emplace(std::move(sink)); }
  // The run's end: the last line, when it was not ended.
  void FinishWholeLines() {
    if (whole_lines_) whole_lines_->Finish();
  }

  // Right before a program runs: `watch` examines completed lines for reports
  // (a scan; it also empties the queue), `drive` is the first two characters of
  // the program's target. Console output reaches ConsoleChar until StopCapture.
  void StartCapture(bool watch, std::string_view drive);
  // Right after it: the rest of the cursor's row is blanked and the cursor shown
  // as a block. BreakSeen stays for the caller to read.
  void StopCapture();
  bool Capturing() const { return capturing_; }
  // A line of the shell's own in the output window, where a program's output goes
  // (and on to the whole lines): control characters show as "?".
  void SayLine(std::string_view line);
  // The exit step: a capture still running (the shell ends during a program)
  // gives the console back.
  void RestoreConsole();

  // One character written to the console while capturing: kept in the lines and
  // examined; the window's pixels follow at the next FlushOutput.
  void ConsoleChar(std::uint8_t ch);
  // What one console write brings, with the same effect as ConsoleChar for each
  // byte: runs of glyphs are copied into their row at once.
  void ConsoleBytes(std::string_view bytes);
  // Brings the window's pixels up to date with the lines and the cursor (drawn
  // inverted while output runs). Runs before every frame a host shows, every
  // screenshot, and when the capture stops.
  void FlushOutput();
  // DOS saw Ctrl-C or Ctrl-Break and echoed "^C" and a line end; the program goes
  // on. The cursor returns to the start of the echo's row, so that the next
  // output overwrites it and the echo does not count as a break.
  void BreakHandler();
  // Draws every row and the cursor block; the caller has cleared the text area.
  void RedrawOutput();

  // Row 1..22: its 80 characters.
  std::string_view Line(int row) const;
  int Column() const { return column_; }
  int Row() const { return row_; }
  // A completed line held "^C" since StartCapture (and no break echo cleared it).
  bool BreakSeen() const { return break_seen_; }
  // A scan reported an infected object at some time in this run (the queue
  // forgets its entries once they are cleaned).
  bool InfectedSeen() const { return infected_seen_; }
  CleanUpQueue& Queue() { return queue_; }
  const CleanUpQueue& Queue() const { return queue_; }

  // The 22 lines as UTF-8, for screen readers and the headless `text` line.
  std::vector<std::string> ScreenText() const;

 private:
  using Text = std::array<char, kColumns>;

  void OutputLineFeed();
  // Copies glyphs from `at` on into the cursor's row, up to the row's end, a
  // control byte or `end`; returns where it stopped.
  const char* PutGlyphs(const char* at, const char* end);
  // At column 1 of a blank bottom row: the plain lines from `at` on are kept at
  // once, with the same effect as each byte of them; returns where they end.
  const char* PassPlainLines(const char* at, const char* end);
  bool BottomRowBlank() const;
  void LineCompleted();
  void NoteFoundLine(int row);
  // The row above `row`; blank above row 1.
  std::string_view LineAbove(int row) const;
  std::uint8_t CellAt(int column, int row) const;
  Text& TextOf(int row) { return lines_[static_cast<std::size_t>((top_ + row - 1) % kRows)]; }
  const Text& TextOf(int row) const {
    return lines_[static_cast<std::size_t>((top_ + row - 1) % kRows)];
  }
  static constexpr std::uint32_t RowBit(int row) { return std::uint32_t{1} << (row - 1); }

  pc::Machine& machine_;
  OutputView* view_ = nullptr;
  // The lines as a ring: row 1 is lines_[top_], so a scroll moves no text.
  std::array<Text, kRows> lines_{};
  int top_ = 0;
  int column_ = 1;
  int row_ = 1;
  // Rows whose pixels lag behind their lines, and the row where the cursor was
  // last drawn.
  std::uint32_t dirty_rows_ = 0;
  int drawn_row_ = 1;
  CleanUpQueue queue_;
  std::optional<WholeLines> whole_lines_;

  bool capturing_ = false;
  pc::Machine::ConsoleHandler saved_handler_;

  // Watch state.
  bool watch_for_viruses_ = false;
  bool infected_seen_ = false;
  bool break_seen_ = false;
  bool help_line_seen_ = false;
  std::string help_line_above_;
  std::string target_drive_;

  // Recognised texts, cut to their capacities.
  std::string found_text_, active_text_, in_text_, help_text_, scanning_text_, break_text_;
  // Finds the lines that none of these texts can be in.
  PlainLines plain_lines_;
};

}  // namespace korvane
