#include "scan/capture.h"

#include <algorithm>

#include "core/message_table.h"
#include "pc/cp437.h"

namespace korvane {
namespace {

std::string Cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

bool Holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

}  // namespace

Capture::Capture(pc::Machine& machine) : machine_(machine) {
  for (Text& line : lines_) line.fill(' ');
  constexpr int kSection = 22;
  found_text_ = Cut(GetMessage(kSection, 1), 10);
  active_text_ = Cut(GetMessage(kSection, 2), 20);
  in_text_ = Cut(" " + GetMessage(kSection, 3) + " ", 10);
  help_text_ = Cut(GetMessage(kSection, 4), 20);
  scanning_text_ = Cut(GetMessage(kSection, 5), 20);
  break_text_ = Cut(GetMessage(kSection, 6), 2);
}

std::string_view Capture::Line(int row) const {
  const Text& line = lines_[static_cast<std::size_t>(row - 1)];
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
    saved_handler_ = machine_.SetConsoleHandler([this](std::uint8_t ch) { ConsoleChar(ch); });
  }
}

void Capture::StopCapture() {
  RestoreConsole();
  Text& line = lines_[static_cast<std::size_t>(row_ - 1)];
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
}

void Capture::ConsoleChar(std::uint8_t ch) {
  if (view_) view_->DrawCell(column_, row_, CellAt(column_, row_), false);
  switch (ch) {
    case 7: {
      pc::Speaker& speaker = machine_.speaker();
      speaker.Sound(kBellHz);
      machine_.BusyDelay(kBellMs);
      speaker.NoSound();
      break;
    }
    case 8:
      // Back over the start of a row goes to column 1 of the row above, not to
      // its end; nothing is erased.
      if (--column_ < 1) {
        column_ = 1;
        if (row_ > 1) --row_;
      }
      break;
    case 10:
      OutputLineFeed();
      break;
    case 13:
      LineCompleted();
      column_ = 1;
      break;
    default:
      // Every other byte, the tab too, is a glyph.
      if (view_) view_->DrawCell(column_, row_, ch, false);
      lines_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
          static_cast<char>(ch);
      if (++column_ > kColumns) {
        column_ = 1;
        OutputLineFeed();
      }
      break;
  }
  if (view_) view_->DrawCell(column_, row_, CellAt(column_, row_), true);
}

void Capture::LineCompleted() {
  const std::string_view line = Line(row_);
  if (watch_for_viruses_) {
    if (Holds(line, found_text_) && !Holds(line, active_text_)) {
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
  if (view_) view_->Scroll();
  std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
  lines_.back().fill(' ');
  row_ = kRows;
}

void Capture::NoteFoundLine(int row) {
  if (queue_.Full()) return;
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
  if (view_) view_->DrawCell(column_, row_, CellAt(column_, row_), false);
  column_ = 1;
  if (row_ > 1) --row_;
  break_seen_ = false;
  if (view_) view_->DrawCell(column_, row_, CellAt(column_, row_), true);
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
}

std::vector<std::string> Capture::ScreenText() const {
  std::vector<std::string> rows;
  rows.reserve(kRows);
  for (int row = 1; row <= kRows; ++row) rows.push_back(pc::Cp437ToUtf8(Line(row)));
  return rows;
}

}  // namespace korvane
