#include "scan/plain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/message_ids.h"
#include "base/message_table.h"

namespace korvane {
namespace {

// Keyed on the texts the capture looks for, as it keys them.
PlainLines CaptureKeys() {
  const std::string found = GetMessage(kMsgCaptureFound);
  const std::string help = GetMessage(kMsgCaptureHelp);
  const std::string brk = GetMessage(kMsgCaptureBreak);
  return PlainLines({found, help, brk});
}

TEST(PlainLines, CountsTheLinesThatNeedNoLookAndStopsAtTheFirstThatDoes) {
  const std::string x15(15, 'x');
  const std::string high = "\t\x01\x0c\xb0\xdb\xff\x80";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t lines;
    std::size_t end;  // where the run ends
  } cases[] = {
      {"three lines", "C:\\A.EXE  ok\r\nC:\\B.EXE  ok\r\n\r\n", 3, 30},
      {"79 glyphs", std::string(79, 'a') + "\r\n", 1, 81},
      {"80 glyphs wrap", std::string(80, 'a') + "\r\n", 0, 0},
      {"a report", "ok\r\n  Found the virus [V]\r\n", 1, 4},
      {"a report's key across sixteen bytes", x15 + "Found\r\n", 0, 0},
      {"a break's key late in a long line", std::string(63, ' ') + "^C\r\n", 0, 0},
      {"a progress line", "(H = Help) Scanning C:\r\n", 0, 0},
      {"key characters not in pairs", "FILE F ^ (h C:\\X\r\n", 1, 18},
      {"glyphs below blank and above 127", high + high + high + "\r\n", 1, 23},
      {"a bell", "ok\r\nbell\a\r\n", 1, 4},
      {"a backspace", "ok\r\nab\bc\r\n", 1, 4},
      {"a lone LF", "ok\r\n\nok\r\n", 1, 4},
      {"a CR alone", "half\rwhole\r\n", 0, 0},
      {"a line cut off", "ok\r\nnext", 1, 4},
      {"a CR cut off from its LF", "ok\r\nnext\r", 1, 4},
  };
  const PlainLines plain = CaptureKeys();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* at = c.bytes.data();
    const PlainLines::Run run = plain.Scan(at, at + c.bytes.size());
    EXPECT_EQ(run.lines, c.lines);
    EXPECT_EQ(run.end - at, static_cast<std::ptrdiff_t>(c.end));
  }
}

// The plain lines at the start of `bytes`, one line at a time: their starts.
std::vector<std::size_t> PlainLineStarts(const std::string& bytes) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0;;) {
    const std::size_t cr = bytes.find('\r', line);
    if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') break;
    const std::string glyphs = bytes.substr(line, cr - line);
    if (glyphs.size() > PlainLines::kMaxGlyphs ||
        glyphs.find_first_of(std::string("\a\b\n", 3)) != std::string::npos ||
        glyphs.find("Fo") != std::string::npos || glyphs.find("(H") != std::string::npos ||
        glyphs.find("^C") != std::string::npos) {
      break;
    }
    starts.push_back(line);
    line = cr + 2;
  }
  return starts;
}

// Long output of every kind of line, the lines that are not plain at every place
// of the sixty-four byte blocks the scan reads: the scan passes what the line by
// line reading passes, and knows where its last lines start.
TEST(PlainLines, LongOutputPassesAsLineByLine) {
  std::mt19937 random(20261213);
  // Glyphs of every kind, and now and then a character of a key.
  const std::string glyphs = std::string("abFH( \t\x01\x0c\xb0\xff\x00", 12) + "xyzDEGo^C";
  const std::string keys = "Fo(H^C";
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const PlainLines plain = CaptureKeys();
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const std::size_t lines = 1 + pick(120);
    for (std::size_t i = 0; i < lines; ++i) {
      const std::size_t length = pick(10) == 0 ? 75 + pick(8) : pick(70);
      std::string line;
      for (std::size_t c = 0; c < length; ++c) {
        line += pick(400) == 0 ? keys[pick(keys.size())] : glyphs[pick(glyphs.size())];
      }
      if (pick(60) == 0) line.insert(pick(line.size() + 1), 1, "\a\b\n\r"[pick(4)]);
      bytes += line + (pick(80) == 0 ? "\n" : "\r\n");
    }
    bytes.resize(bytes.size() - pick(3));  // the last line may be cut off
    const std::vector<std::size_t> starts = PlainLineStarts(bytes);
    const PlainLines::Run run = plain.Scan(bytes.data(), bytes.data() + bytes.size());
    ASSERT_EQ(run.lines, starts.size()) << "round " << round;
    const std::size_t end = starts.empty() ? 0 : bytes.find('\n', starts.back()) + 1;
    ASSERT_EQ(run.end - bytes.data(), static_cast<std::ptrdiff_t>(end)) << "round " << round;
    for (std::size_t i = starts.size() - std::min(starts.size(), PlainLines::kLastStarts);
         i < starts.size(); ++i) {
      ASSERT_EQ(run.starts[i % PlainLines::kKeptStarts] - bytes.data(),
                static_cast<std::ptrdiff_t>(starts[i]))
          << "round " << round << ", line " << i;
    }
  }
}

TEST(PlainLines, ATextThatCannotBeKeyedLeavesNoLinePlain) {
  const std::string lines = "ok\r\nok\r\n";
  for (const std::string_view odd : {"F", "   ", "a b", "\r\n"}) {
    SCOPED_TRACE(std::string(odd));
    const PlainLines plain({"  Found", odd, "^C"});
    EXPECT_EQ(plain.Scan(lines.data(), lines.data() + lines.size()).lines, 0u);
  }
  EXPECT_EQ(PlainLines().Scan(lines.data(), lines.data() + lines.size()).lines, 0u);
}

}  // namespace
}  // namespace korvane
