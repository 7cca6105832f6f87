#include "scan/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "scan/output_view.h"
#include "screen/graphics_screen.h"
#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::TempDir;
using test::TestMachine;

struct Queued {
  std::string id;
  std::string target;
  bool operator==(const Queued&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Queued& q) {
  return os << q.id << " @ " << q.target;
}

class CaptureTest : public ::testing::Test {
 protected:
  // One run of a program whose target is on C:, its output written through the
  // machine's console as a program's output arrives.
  void Run(const std::string& output, bool watch = true, std::string_view drive = "C:") {
    capture_.StartCapture(watch, drive);
    tm_.machine->ConsoleWrite(output);
    capture_.StopCapture();
  }

  std::vector<Queued> Queue() const {
    std::vector<Queued> out;
    for (const CleanUpEntry& e : capture_.Queue().Entries()) {
      out.push_back({e.VirusId.str(), e.Target.str()});
    }
    return out;
  }

  // Row `row` without its trailing blanks.
  std::string Row(int row) const {
    std::string line(capture_.Line(row));
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }

  TempDir dir_;
  TestMachine tm_{dir_.path()};
  Capture capture_{*tm_.machine};
};

TEST_F(CaptureTest, ReportsBecomeQueueEntries) {
  const struct {
    const char* name;
    std::string output;
    std::vector<Queued> queued;
  } cases[] = {
      {"path from the line above",
       "C:\\DOS\\EDIT.COM  infected\r\n  Found virus [JERU]\r\n",
       {{"[JERU]", "C:\\DOS\\EDIT.COM"}}},
      {"the same report twice",
       "C:\\A.EXE x\r\n  Found [JERU]\r\nC:\\A.EXE x\r\n  Found [JERU]\r\n",
       {{"[JERU]", "C:\\A.EXE"}}},
      {"long path cut to 64",
       std::string("D:\\") + std::string(76, 'P') + "\r\n  Found [V]\r\n",
       {{"[V]", "D:\\" + std::string(61, 'P')}}},
      {"\" in \" after the bracket names the drive",
       "C:\\IO.SYS\r\n  Found [STONED] in the boot sector\r\n",
       {{"[STONED]", "C:"}}},
      {"\" in \" before the bracket does not",
       "C:\\IO.SYS\r\n  Found in file [STONED]\r\n",
       {{"[STONED]", "C:\\IO.SYS"}}},
      {"active in memory is not queued", "C:\\X.EXE\r\n  Found [JERU] active in memory.\r\n", {}},
      {"no bracket", "C:\\X.EXE\r\n  Found something\r\n", {}},
      {"no closing bracket: empty identifier",
       "C:\\X.EXE\r\n  Found [JERU\r\n",
       {{"", "C:\\X.EXE"}}},
      {"line above without a colon", "no path here\r\n  Found [V]\r\n", {{"[V]", "C:"}}},
      {"line above starting with a colon", ":\\X.EXE\r\n  Found [V]\r\n", {{"[V]", "C:"}}},
      {"identifier cut to 12",
       "C:\\X.EXE\r\n  Found [ABCDEFGHIJKLMN]\r\n",
       {{"[ABCDEFGHIJK", "C:\\X.EXE"}}},
      {"path from above the progress line",
       "C:\\GAMES\\A.EXE\r\nScanning (H = Help)\r\n  Found [V]\r\n  Found [W]\r\n",
       {{"[V]", "C:\\GAMES\\A.EXE"}, {"[W]", "C:"}}},
      {"a carriage return alone completes the row",
       "C:\\X.EXE ok\r\nC:\\Y.EXE checking\r  Found [V]\r\n",
       {{"[V]", "C:\\X.EXE"}}},
      {"found text only counts with two blanks", "C:\\X.EXE\r\n Found [V]\r\n", {}},
      {"found text ending in column 79, after many blanks",
       "C:\\X.EXE\r\n[V]" + std::string(69, ' ') + "  Found\r\n",
       {{"[V]", "C:\\X.EXE"}}},
      {"found text cut by the line's end",
       "C:\\X.EXE\r\n[V]" + std::string(70, ' ') + "  Foun\r\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.output);
    EXPECT_EQ(Queue(), c.queued);
  }
}

TEST_F(CaptureTest, ProgressLineIsRememberedOncePerReport) {
  // The first progress line of a report counts; a later one before the report
  // does not replace it.
  Run("C:\\ONE.EXE\r\nScanning (H = Help)\r\nC:\\TWO.EXE\r\nScanning (H = Help)\r\n"
      "  Found [V]\r\n");
  EXPECT_EQ(Queue(), (std::vector<Queued>{{"[V]", "C:\\ONE.EXE"}}));
}

TEST_F(CaptureTest, QueueBelongsToTheLastScan) {
  Run("C:\\A.EXE\r\n  Found [V]\r\n");
  // A run that is not watched (the disinfector) neither fills nor empties it.
  Run("C:\\B.EXE\r\n  Found [W]\r\n", false);
  EXPECT_EQ(Queue(), (std::vector<Queued>{{"[V]", "C:\\A.EXE"}}));
  Run("C:\\C.EXE\r\n  Found [X]\r\n");
  EXPECT_EQ(Queue(), (std::vector<Queued>{{"[X]", "C:\\C.EXE"}}));
  Run("clean\r\n");
  EXPECT_TRUE(capture_.Queue().Empty());
}

TEST_F(CaptureTest, TheQueueHoldsAtMost150Reports) {
  std::string output;
  for (int i = 1; i <= 152; ++i) output += "C:\\F" + std::to_string(i) + ".EXE\r\n  Found [V]\r\n";
  output += "C:\\F1.EXE\r\n  Found [V]\r\n";  // queued already: not one more
  Run(output);
  ASSERT_EQ(capture_.Queue().Count(), 150u);
  EXPECT_EQ(capture_.Queue().Entries().back().Target.str(), "C:\\F150.EXE");
  // Counted, so that they are said.
  EXPECT_EQ(capture_.Queue().Left(), 2u);
  const CleanUpEntry first = capture_.Queue().Take();
  EXPECT_EQ(first.Target.str(), "C:\\F1.EXE");
  EXPECT_EQ(capture_.Queue().Count(), 149u);
  capture_.Queue().Clear();
  EXPECT_EQ(capture_.Queue().Take(), CleanUpEntry{});
}

TEST_F(CaptureTest, CursorFollowsTheConsoleRules) {
  capture_.StartCapture(false, "C:");
  pc::Machine& m = *tm_.machine;
  // A line of 85 characters wraps after the 80th.
  m.ConsoleWrite(std::string(80, 'a') + "bbbbb\r\n");
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  EXPECT_EQ(Row(2), "bbbbb");
  EXPECT_EQ(capture_.Row(), 3);
  // Backspace goes one column back without erasing.
  m.ConsoleWrite("xyz\b\bQ");
  EXPECT_EQ(Row(3), "xQz");
  EXPECT_EQ(capture_.Column(), 3);
  // From column 1 it goes to column 1 of the row above; output there keeps the
  // old characters to its right.
  m.ConsoleWrite("\r\n\b");
  EXPECT_EQ(capture_.Row(), 3);
  EXPECT_EQ(capture_.Column(), 1);
  m.ConsoleWrite("12");
  EXPECT_EQ(Row(3), "12z");
  // The end of the run blanks the rest of the cursor's row only.
  capture_.StopCapture();
  EXPECT_EQ(Row(3), "12");
  EXPECT_EQ(Row(2), "bbbbb");

  // In row 1 backspace stays in column 1; a tab is a glyph.
  TempDir dir;
  TestMachine tm(dir.path());
  Capture fresh(*tm.machine);
  fresh.StartCapture(false, "C:");
  tm.machine->ConsoleWrite("\b\t!");
  EXPECT_EQ(fresh.Line(1).substr(0, 3), "\t! ");
  fresh.StopCapture();
}

TEST_F(CaptureTest, LinesScrollAtTheBottom) {
  std::string output;
  for (int i = 1; i <= 30; ++i) output += "line " + std::to_string(i) + "\r\n";
  Run(output);
  EXPECT_EQ(Row(1), "line 10");
  EXPECT_EQ(Row(21), "line 30");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(capture_.Row(), 22);
  // The path of a report is read from the row above after the scroll too.
  Run("C:\\LATE.EXE\r\n  Found [V]\r\n");
  EXPECT_EQ(Queue(), (std::vector<Queued>{{"[V]", "C:\\LATE.EXE"}}));
  const std::vector<std::string> text = capture_.ScreenText();
  ASSERT_EQ(text.size(), 22u);
  EXPECT_EQ(text[20], "  Found [V]" + std::string(69, ' '));
}

TEST_F(CaptureTest, BreaksAreSeenInCompletedLines) {
  Run("working\r\n^C\r\n", false);
  EXPECT_TRUE(capture_.BreakSeen());
  Run("working\r\n^C", false);  // not completed
  EXPECT_FALSE(capture_.BreakSeen());

  // DOS's echo of a break the program did not handle: the break handler puts
  // the cursor back to the start of the echo's row, and it does not count.
  capture_.StartCapture(false, "C:");
  tm_.machine->ConsoleWrite("one\r\n^C\r\n");
  capture_.BreakHandler();
  EXPECT_FALSE(capture_.BreakSeen());
  const int echo_row = capture_.Row();
  EXPECT_EQ(Row(echo_row), "^C");
  EXPECT_EQ(capture_.Column(), 1);
  tm_.machine->ConsoleWrite("two\r\n");
  capture_.StopCapture();
  EXPECT_EQ(Row(echo_row), "two");
}

// Records tones and the clock as the speaker sounds.
class ToneHost : public pc::NullHost {
 public:
  void Tone(unsigned hz) override { tones.push_back(hz); }
  void Silence() override { tones.push_back(0); }
  std::vector<unsigned> tones;
};

TEST(CaptureBell, RingsAThousandHertzFor385MillisecondsWithoutHoldingTheOutput) {
  TempDir dir;
  ToneHost host;
  pc::DosSetup setup;
  setup.start_folder = dir.path();
  pc::Machine machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host, setup);
  Capture capture(machine);
  capture.StartCapture(false, "C:");
  const pc::Millis before = machine.clock().Now();
  // Three bells at once: one tone, and no time passes for them.
  machine.ConsoleWrite("a\a\a\ab");
  EXPECT_EQ(machine.clock().Now(), before);
  EXPECT_EQ(host.tones, (std::vector<unsigned>{1000}));
  EXPECT_EQ(capture.Line(1).substr(0, 3), "ab ");
  machine.speaker().Update(before + 384);
  EXPECT_EQ(host.tones, (std::vector<unsigned>{1000}));
  machine.speaker().Update(before + 385);
  EXPECT_EQ(host.tones, (std::vector<unsigned>{1000, 0}));
  // The next bell sounds anew.
  machine.clock().Advance(400);
  machine.ConsoleWrite("\a");
  capture.StopCapture();
  EXPECT_EQ(host.tones, (std::vector<unsigned>{1000, 0, 1000}));
}

// A capture on a machine of its own that records the tones it rings.
struct BellCapture {
  explicit BellCapture(const std::string& folder)
      : machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host,
                pc::DosSetup{folder, {}, {}}) {}
  ToneHost host;
  pc::Machine machine;
  Capture capture{machine};
};

TEST(CaptureRuns, WritesOfAnySizeCaptureWhatByteByByteOutputDoes) {
  std::string scrolls;
  for (int i = 0; i < 40; ++i) scrolls += "C:\\F" + std::to_string(i) + ".EXE\a ok\r\n";
  // A long scan's output: plain lines by the hundred, with every kind of line
  // that is not plain among them, at the bottom of the window.
  std::string flood;
  for (int i = 0; i < 300; ++i) {
    flood += "C:\\GAMES\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
    if (i % 37 == 36) flood += "  Found the Jerusalem virus [JERU]\r\n";
    if (i % 53 == 52) flood += "(H = Help) Scanning C:\\GAMES\r\n\t\x01 tab\x0c\r\n";
    if (i % 61 == 60) flood += std::string(79, 'y') + "\r\n" + std::string(80, 'x') + "\r\n";
    if (i % 71 == 70) flood += "half\rwhole line\r\n\n\r\nbell\a\r\nback\b\r\n";
    if (i % 97 == 96) flood += "broken off ^C\r\n";
  }
  std::string plain;
  for (int i = 0; i < 100; ++i) plain += "C:\\DOCS\\PAGE" + std::to_string(i) + ".EXE  ok\r\n";
  flood += plain.substr(0, 1000);
  const struct {
    const char* name;
    std::string output;
  } cases[] = {
      {"wrap at column 80", std::string(79, 'a') + "bc" + std::string(160, 'd') + "\r\n" +
                                std::string(80, 'e') + "\r\nf"},
      {"lines ended by CR only", "C:\\X.EXE checking\rC:\\X.EXE ok\r  Found [V]\rnext\r"},
      {"backspace across rows",
       "abc\r\n\b\bx" + std::string(85, 'z') + std::string(90, '\b') + "Q\r\n"},
      {"bells and scrolls", scrolls + "C:\\A.EXE\r\n  Found [JERU]\r\n^C\r\n\a"},
      {"a flood of plain lines", flood + "C:\\LAST.EXE\r\n  Found [LAST]\r\nend"},
      {"plain lines only", plain},
      {"every byte value",
       [] {
         std::string all;
         for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
         return all + all;
       }()},
  };
  for (const auto& c : cases) {
    for (const std::size_t write : {1u, 2u, 3u, 79u, 80u, 81u, 4096u}) {
      SCOPED_TRACE(std::string(c.name) + ", writes of " + std::to_string(write));
      TempDir dir;
      BellCapture runs(dir.path());
      BellCapture bytes(dir.path());
      runs.capture.StartCapture(true, "C:");
      bytes.capture.StartCapture(true, "C:");
      // The window's text is compared after every write, not only at the end:
      // later output can hide a fault.
      for (std::size_t at = 0; at < c.output.size(); at += write) {
        const std::string_view piece = std::string_view(c.output).substr(at, write);
        runs.machine.ConsoleWrite(piece);
        for (const char ch : piece) bytes.capture.ConsoleChar(static_cast<std::uint8_t>(ch));
        int differing = 0;
        for (int row = 1; row <= Capture::kRows; ++row) {
          if (runs.capture.Line(row) != bytes.capture.Line(row)) differing = row;
        }
        ASSERT_EQ(differing, 0) << "after " << at + piece.size()
                                << " bytes: " << runs.capture.Line(differing) << " against "
                                << bytes.capture.Line(differing);
      }
      EXPECT_EQ(runs.capture.Column(), bytes.capture.Column());
      EXPECT_EQ(runs.capture.Row(), bytes.capture.Row());
      EXPECT_EQ(runs.capture.BreakSeen(), bytes.capture.BreakSeen());
      EXPECT_EQ(runs.capture.Queue().Entries(), bytes.capture.Queue().Entries());
      EXPECT_EQ(runs.host.tones, bytes.host.tones);
      runs.capture.StopCapture();
      bytes.capture.StopCapture();
    }
  }
}

TEST_F(CaptureTest, OutputOutsideACaptureGoesToTheConsole) {
  Run("inside\r\n");
  tm_.machine->ConsoleWrite("outside\r\n");
  EXPECT_EQ(Row(1), "inside");
  EXPECT_EQ(tm_.host.console, "outside\r\n");
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The window drawn as a program's characters arrive, one by one: the cursor
// cell redrawn plain, the character drawn, the text scrolled at the bottom, the
// cursor drawn inverted again. What the capture shows must be these pixels,
// however seldom it brings the window up to date.
class EagerWindow {
 public:
  EagerWindow(pc::Machine& m, screen::GraphicsScreen& g) : m_(m), g_(g) {
    for (auto& line : lines_) line.fill(' ');
  }
  void Put(std::uint8_t ch) {
    g_.DrawSmallChar(m_, column_, row_, Cell(), false);
    if (ch == 8) {
      if (--column_ < 1) {
        column_ = 1;
        if (row_ > 1) --row_;
      }
    } else if (ch == 10) {
      LineFeed();
    } else if (ch == 13) {
      column_ = 1;
    } else if (ch != 7) {
      g_.DrawSmallChar(m_, column_, row_, ch, false);
      lines_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = ch;
      if (++column_ > 80) {
        column_ = 1;
        LineFeed();
      }
    }
    g_.DrawSmallChar(m_, column_, row_, Cell(), true);
  }

 private:
  std::uint8_t Cell() const {
    return lines_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)];
  }
  void LineFeed() {
    if (++row_ <= 22) return;
    g_.ScrollOutput(m_);
    std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
    lines_.back().fill(' ');
    row_ = 22;
  }
  pc::Machine& m_;
  screen::GraphicsScreen& g_;
  std::array<std::array<std::uint8_t, 80>, 22> lines_{};
  int column_ = 1;
  int row_ = 1;
};

std::vector<std::uint8_t> Pixels(pc::Machine& m) {
  return m.video().Render().pixels;
}

TEST(CaptureWindow, DrawnOncePerFrameShowsThePixelsOfDrawingEachCharacter) {
  std::string output;
  for (int i = 0; i < 30; ++i) output += "C:\\DIR\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
  output += std::string(95, 'w') + "\r\n";  // wraps at column 81
  output += "abc\rX\b\b\bY\r\n\b\bZ\x07";   // bare return, backspaces over a row start, a bell
  TempDir dir;
  TestMachine lazy_tm{dir.path()};
  TestMachine eager_tm{dir.path()};
  screen::GraphicsScreen lazy_g, eager_g;
  for (const auto& [tm, g] : {std::pair{&lazy_tm, &lazy_g}, std::pair{&eager_tm, &eager_g}}) {
    g->PrepareFonts(*tm->machine);
    g->InitGraphics(*tm->machine);
    g->DrawMainScreen(*tm->machine);
  }
  GraphicsOutputView view(*lazy_tm.machine, lazy_g);
  Capture capture(*lazy_tm.machine);
  capture.SetView(&view);
  EagerWindow eager(*eager_tm.machine, eager_g);
  capture.StartCapture(true, "C:");
  // Frames fall at uneven places: after single bytes and after long runs.
  std::size_t at = 0;
  for (const std::size_t step : {1u, 7u, 200u, 1u, 3u, 5000u}) {
    const std::string piece = output.substr(at, step);
    lazy_tm.machine->ConsoleWrite(piece);
    for (const char c : piece) eager.Put(static_cast<std::uint8_t>(c));
    at += piece.size();
    ASSERT_EQ(Pixels(*lazy_tm.machine), Pixels(*eager_tm.machine)) << "after byte " << at;
  }
  capture.StopCapture();
}

}  // namespace
}  // namespace korvane
