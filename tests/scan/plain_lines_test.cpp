#include "scan/plain_lines.h"

#include <gtest/gtest.h>

#include <string>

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
