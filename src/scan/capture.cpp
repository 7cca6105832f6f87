#include "scan/capture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "pc/cp437.h"

namespace korvane {
namespace {

std::string Cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// Whether `line` contains `text`. The search keys on the text's first non-blank
// character: output lines are mostly blanks, and texts such as "  Found" begin
// with blanks, so a search keyed on a blank would compare at nearly every column.
bool Holds(std::string_view line, std::string_view text) {
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string_view::npos || text.size() > line.size()) {
    return line.find(text) != std::string_view::npos;
  }
  const std::size_t last_key = line.size() - text.size() + lead;  // key of the last start
  for (std::size_t at = lead; at <= last_key;) {
    const void* hit = std::memchr(line.data() + at, text[lead], last_key - at + 1);
    if (!hit) return false;
    const auto key = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
    // The character after the key rules out most places before a whole compare.
    if ((lead + 1 >= text.size() || line[key + 1] == text[lead + 1]) &&
        line.compare(key - lead, text.size(), text) == 0) {
      return true;
    }
    at = key + 1;
  }
  return false;
}

// The bytes the console acts on; every other byte, the tab too, is a glyph.
enum class Control : std::uint8_t { kGlyph, kBell, kBackspace, kLineFeed, kReturn };

constexpr std::array<Control, 256> kControls = [] {
  std::array<Control, 256> controls{};
  controls[7] = Control::kBell;
  controls[8] = Control::kBackspace;
  controls[10] = Control::kLineFeed;
  controls[13] = Control::kReturn;
  return controls;
}();

Control ControlOf(char c) {
  return kControls[static_cast<std::uint8_t>(c)];
}

// How many glyphs start at `at`, at most `most`. Every control byte is below 14,
// so eight bytes at a time are passed over while none of them is.
std::ptrdiff_t GlyphRun(const char* at, std::ptrdiff_t most) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::ptrdiff_t count = 0;
  for (;;) {
    for (std::uint64_t word; count + 8 <= most; count += 8) {
      std::memcpy(&word, at + count, sizeof word);
      if ((word - kOnes * 14) & ~word & kHighBits) break;  // a byte below 14
    }
    const std::ptrdiff_t stop = std::min<std::ptrdiff_t>(count + 8, most);
    while (count < stop && ControlOf(at[count]) == Control::kGlyph) ++count;
    if (count < stop || count == most) return count;
  }
}

}  // namespace

Capture::Capture(pc::Machine& machine) : machine_(machine) {
  for (Text& line : lines_) line.fill(' ');
  found_text_ = Cut(GetMessage(kMsgCaptureFound), 10);
  active_text_ = Cut(GetMessage(kMsgCaptureActive), 20);
  in_text_ = Cut(" " + GetMessage(kMsgCaptureIn) + " ", 10);
  help_text_ = Cut(GetMessage(kMsgCaptureHelp), 20);
  scanning_text_ = Cut(GetMessage(kMsgCaptureScanning), 20);
  break_text_ = Cut(GetMessage(kMsgCaptureBreak), 2);
  // A line completed without one of these texts leaves every watch state as it was.
  plain_lines_ = PlainLines({found_text_, help_text_, break_text_});
}

std::string_view Capture::Line(int row) const {
  const Text& line = TextOf(row);
  return {line.data(), line.size()};
}

std::uint8_t Capture::CellAt(int column, int row) const {
  return static_cast<std::uint8_t>(Line(row)[static_cast<std::size_t>(column - 1)]);
}

std::string_view Capture::LineAbove(int row) const {
  // Nothing is kept above the first row: a report there names no path.
  return row > 1 ? Line(row - 1) : std::string_view();
}

void Capture::StartCapture(bool watch, std::string_view drive) {
  if (watch) queue_.Clear();  // every scan starts a new queue
  watch_for_viruses_ = watch;
  break_seen_ = false;
  target_drive_ = std::string(drive.substr(0, 2));
  help_line_seen_ = false;
  if (!capturing_) {
    capturing_ = true;
    saved_handler_ = machine_.SetConsoleHandler([this](std::string_view bytes) {
      if (whole_lines_) whole_lines_->Feed(bytes);
      ConsoleBytes(bytes);
      machine_.video().NotePendingDrawing();
    });
    // The window's pixels follow the lines once a frame, not once a byte: a
    // program's output then costs little more than keeping the lines.
    machine_.video().SetPendingDrawing([this] { FlushOutput(); });
  }
}

void Capture::SayLine(std::string_view line) {
  std::string text(line);
  std::replace_if(
      text.begin(), text.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  StartCapture(false, "");
  machine_.ConsoleWrite(text + "\r\n");
  StopCapture();
}

void Capture::StopCapture() {
  FlushOutput();
  RestoreConsole();
  if (whole_lines_) whole_lines_->CutAtCursor();
  Text& line = TextOf(row_);
  std::fill(line.begin() + (column_ - 1), line.end(), ' ');
  if (view_) {
    view_->ClearCells(column_, row_, kColumns + 1 - column_);
    view_->DrawBlock(column_, row_);
  }
  watch_for_viruses_ = false;
}

void Capture::RestoreConsole() {
  if (!capturing_) return;
  capturing_ = false;
  machine_.SetConsoleHandler(std::move(saved_handler_));
  saved_handler_ = nullptr;
  machine_.video().SetPendingDrawing({});
}

void Capture::ConsoleChar(std::uint8_t ch) {
  switch (kControls[ch]) {
    case Control::kBell:
      // The output never waits for the bell.
      machine_.speaker().Bell(kBellHz, kBellMs, machine_.clock().Now());
      break;
    case Control::kBackspace:
      // Back over the start of a row goes to column 1 of the row above, not to
      // its end; nothing is erased.
      if (--column_ < 1) {
        column_ = 1;
        if (row_ > 1) --row_;
      }
      break;
    case Control::kLineFeed:
      OutputLineFeed();
      break;
    case Control::kReturn:
      LineCompleted();
      column_ = 1;
      break;
    case Control::kGlyph:
      TextOf(row_)[static_cast<std::size_t>(column_ - 1)] = static_cast<char>(ch);
      dirty_rows_ |= RowBit(row_);
      if (++column_ > kColumns) {
        column_ = 1;
        OutputLineFeed();
      }
      break;
  }
}

void Capture::ConsoleBytes(std::string_view bytes) {
  // Output is mostly glyphs: the row is looked up once per run of them, not once
  // per byte, and the run is copied whole.
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    if (column_ == 1 && row_ == kRows && BottomRowBlank()) {
      at = PassPlainLines(at, end);
      if (at == end) break;
    }
    if (ControlOf(*at) != Control::kGlyph) {
      ConsoleChar(static_cast<std::uint8_t>(*at++));
    } else {
      at = PutGlyphs(at, end);
    }
  }
}

const char* Capture::PutGlyphs(const char* at, const char* end) {
  const std::ptrdiff_t count =
      GlyphRun(at, std::min<std::ptrdiff_t>(kColumns + 1 - column_, end - at));
  std::memcpy(TextOf(row_).data() + (column_ - 1), at, static_cast<std::size_t>(count));
  dirty_rows_ |= RowBit(row_);
  column_ += static_cast<int>(count);
  if (column_ > kColumns) {
    column_ = 1;
    OutputLineFeed();
  }
  return at + count;
}

bool Capture::BottomRowBlank() const {
  static constexpr Text kBlank = [] {
    Text blank{};
    blank.fill(' ');
    return blank;
  }();
  return TextOf(kRows) == kBlank;
}

const char* Capture::PassPlainLines(const char* at, const char* end) {
  const PlainLines::Run run = plain_lines_.Scan(at, end);
  if (run.lines == 0) return at;
  // Each line went onto the blank bottom row and moved up with its LF: the last
  // kRows - 1 of them are in the window above a blank bottom row, and whatever
  // was there before moved up by as many rows.
  static_assert(PlainLines::kLastStarts >= kRows - 1);
  const std::size_t kept = std::min<std::size_t>(run.lines, kRows - 1);
  top_ = static_cast<int>((static_cast<std::size_t>(top_) + run.lines - kept) % kRows);
  for (std::size_t line = run.lines - kept; line < run.lines; ++line) {
    const char* start = run.starts[line % PlainLines::kKeptStarts];
    const char* next =
        line + 1 < run.lines ? run.starts[(line + 1) % PlainLines::kKeptStarts] : run.end;
    const auto glyphs = next - 2 - start;  // up to its CR LF
    Text& text = TextOf(kRows);
    std::memcpy(text.data(), start, static_cast<std::size_t>(glyphs));
    std::fill(text.begin() + glyphs, text.end(), ' ');
    top_ = (top_ + 1) % kRows;
  }
  TextOf(kRows).fill(' ');
  dirty_rows_ = RowBit(kRows + 1) - 1;
  return run.end;
}

void Capture::FlushOutput() {
  // Every row that changed, and the rows the cursor left and reached, drawn whole
  // from the lines: the same pixels as drawing each character as it came, since
  // the window holds nothing but the lines' glyphs.
  const std::uint32_t rows = dirty_rows_ | RowBit(drawn_row_) | RowBit(row_);
  dirty_rows_ = 0;
  drawn_row_ = row_;
  if (!view_) return;
  for (int row = 1; row <= kRows; ++row) {
    if (!(rows & RowBit(row))) continue;
    for (int column = 1; column <= kColumns; ++column) {
      view_->DrawCell(column, row, CellAt(column, row), row == row_ && column == column_);
    }
  }
}

void Capture::LineCompleted() {
  const std::string_view line = Line(row_);
  if (watch_for_viruses_) {
    const bool found = Holds(line, found_text_);
    // A virus active in memory is seen too, though it leaves no file to queue.
    infected_seen_ = infected_seen_ || found;
    if (found && !Holds(line, active_text_)) {
      NoteFoundLine(row_);
    } else if (!help_line_seen_ && Holds(line, help_text_) && Holds(line, scanning_text_)) {
      help_line_above_ = std::string(LineAbove(row_));
      help_line_seen_ = true;
    }
  }
  if (!break_seen_) break_seen_ = Holds(line, break_text_);
}

void Capture::OutputLineFeed() {
  if (++row_ <= kRows) return;
  // The window's text moves up a row: every row is drawn anew at the next flush.
  dirty_rows_ = RowBit(kRows + 1) - 1;
  top_ = (top_ + 1) % kRows;
  TextOf(kRows).fill(' ');
  row_ = kRows;
}

void Capture::NoteFoundLine(int row) {
  const std::string_view line = Line(row);
  const auto open = line.find('[');
  if (open == std::string_view::npos) return;
  const std::string_view work = line.substr(open);
  CleanUpEntry entry;
  if (const auto close = work.find(']'); close != std::string_view::npos) {
    entry.VirusId = work.substr(0, close + 1);
  }
  entry.Target = target_drive_;
  // A report that says where the virus is (" in " after the bracket) names the
  // drive; otherwise the path starts the line above, or the line above the last
  // "(H = Help)" progress line.
  if (!Holds(work, in_text_)) {
    std::string_view source;
    if (help_line_seen_) {
      help_line_seen_ = false;
      source = help_line_above_;
    } else {
      source = LineAbove(row);
    }
    const auto colon = source.find(':');
    if (colon != std::string_view::npos && colon > 0) {
      const auto blank = source.find(' ', colon + 1);
      const auto end = blank == std::string_view::npos ? source.size() : blank;
      entry.Target = source.substr(colon - 1, end - (colon - 1));
    }
  }
  queue_.Add(entry);
}

void Capture::BreakHandler() {
  // The cursor (and the mark drawn for it) goes back to the start of the echo's row.
  column_ = 1;
  if (row_ > 1) --row_;
  break_seen_ = false;
  machine_.video().NotePendingDrawing();
}

void Capture::RedrawOutput() {
  if (!view_) return;
  for (int row = 1; row <= kRows; ++row) {
    const std::string_view line = Line(row);
    const auto last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) continue;
    for (int column = 1; column <= static_cast<int>(last) + 1; ++column) {
      view_->DrawCell(column, row, CellAt(column, row), false);
    }
  }
  view_->DrawBlock(column_, row_);
  drawn_row_ = row_;
}

std::vector<std::string> Capture::ScreenText() const {
  std::vector<std::string> rows;
  rows.reserve(kRows);
  for (int row = 1; row <= kRows; ++row) rows.push_back(pc::Cp437ToUtf8(Line(row)));
  return rows;
}

}  // namespace korvane
