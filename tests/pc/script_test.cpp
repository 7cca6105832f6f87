/*
 * Checks the script parser in two parts. ParseKeyName turns a key name into a 16-bit keyboard
 * word. ParseScript turns a text of command lines into entries that keep their line numbers, or
 * into errors that name the line. Error messages are matched as substrings, so the wording around
 * them may change.
 */
#include "pc/host/script.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// Each word has the key's scan code in the high byte and its character in the low byte, with zero
// for keys that type none, as BIOS keyboard words do. Names ignore case, as "enter" and "alt-v"
// show.
TEST(Script, KeyNamesGiveTheWordsOfAUsKeyboard) {
  const struct {
    const char* name;
    std::uint16_t word;
  } cases[] = {
      {"a", 0x1E61},
      {"A", 0x1E41},
      {"Shift-a", 0x1E41},
      {"7", 0x0837},
      {"!", 0x0221},
      {"-", 0x0C2D},
      {"/", 0x352F},
      {"#", 0x0423},
      {"Enter", 0x1C0D},
      {"enter", 0x1C0D},
      {"Esc", 0x011B},
      {"Backspace", 0x0E08},
      {"Tab", 0x0F09},
      {"Shift-Tab", 0x0F00},
      {"Space", 0x3920},
      {"Up", 0x4800},
      {"Down", 0x5000},
      {"Left", 0x4B00},
      {"Right", 0x4D00},
      {"Home", 0x4700},
      {"End", 0x4F00},
      {"PgUp", 0x4900},
      {"PgDn", 0x5100},
      {"Ins", 0x5200},
      {"Del", 0x5300},
      {"F1", 0x3B00},
      {"F10", 0x4400},
      {"F11", 0x8500},
      {"F12", 0x8600},
      {"Shift-F1", 0x5400},
      {"Shift-F12", 0x8800},
      {"Ctrl-F10", 0x6700},
      {"Alt-F1", 0x6800},
      {"Alt-F12", 0x8C00},
      {"Ctrl-Home", 0x7700},
      {"Ctrl-PgUp", 0x8400},
      {"Ctrl-End", 0x7500},
      {"Ctrl-Left", 0x7300},
      {"Alt-V", 0x2F00},
      {"alt-v", 0x2F00},
      {"Alt-Q", 0x1000},
      {"Alt-M", 0x3200},
      {"Alt-1", 0x7800},
      {"Alt-0", 0x8100},
      {"Alt--", 0x8200},
      {"Ctrl-C", 0x2E03},
      {"Ctrl-Enter", 0x1C0A},
      {"Alt-Enter", 0x1C00},
      {"Ctrl-Alt-Del", 0xA300},  // Alt takes precedence over Ctrl, as in the BIOS
      {"\xC3\xA9", 0x0082},      // é, typed on the numeric pad
  };
  // ASSERT stops at the first name that is refused, so the next line never dereferences an empty
  // result.
  for (const auto& c : cases) {
    const auto word = ParseKeyName(c.name);
    ASSERT_TRUE(word) << c.name;
    EXPECT_EQ(*word, c.word) << c.name;
  }
  // These are refused: an empty name, function keys outside F1..F12, a Ctrl digit, an unknown
  // modifier, two characters, a modifier with no key, Alt with a non-ASCII character, a stray 0x80
  // byte, and the long spelling Escape.
  for (const char* bad :
       {"", "F0", "F13", "Ctrl-1", "Hyper-A", "ab", "Shift-", "Alt-\xC3\xA9", "\x80", "Escape"}) {
    EXPECT_FALSE(ParseKeyName(bad)) << bad;
  }
}

TEST(Script, ParsesEveryKindOfLine) {
  const Script s = ParseScript(
      "# a comment\n"
      "\n"
      "key Alt-V\r\n"
      "  type  a B\n"
      "click 639 199\n"
      "move 1 2\n"
      "press 3 4\n"
      "release\n"
      "wait 250ms\n"
      "wait 5s\n"
      "wait 3m\n"
      "shot out/screen 1.png\n"
      "text screen.txt\n"
      "chord\n"
      "program-key F1\n"
      "program-type dir /w\n"
      "close");
  ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
  ASSERT_EQ(s.lines.size(), 15u);
  EXPECT_EQ(s.lines[0].line_number, 3);
  EXPECT_EQ(s.lines[0].keys, std::vector<std::uint16_t>{0x2F00});
  // `type` takes the rest of the line after one blank: here a blank, "a", a blank, "B".
  EXPECT_EQ(s.lines[1].keys, (std::vector<std::uint16_t>{0x3920, 0x1E61, 0x3920, 0x3042}));
  EXPECT_EQ(s.lines[2].op, ScriptOp::kClick);
  EXPECT_EQ(s.lines[2].x, 639);
  EXPECT_EQ(s.lines[2].y, 199);
  EXPECT_EQ(s.lines[5].op, ScriptOp::kRelease);
  // Durations take ms, s or m, so 3m is 3 × 60 × 1000 = 180000 milliseconds.
  EXPECT_EQ(s.lines[6].duration, 250);
  EXPECT_EQ(s.lines[7].duration, 5000);
  EXPECT_EQ(s.lines[8].duration, 180000);
  // The argument to shot keeps the rest of the line, blanks included, as program-type does below.
  EXPECT_EQ(s.lines[9].text, "out/screen 1.png");
  EXPECT_EQ(s.lines[10].op, ScriptOp::kText);
  EXPECT_EQ(s.lines[11].op, ScriptOp::kChord);
  EXPECT_EQ(s.lines[12].keys, std::vector<std::uint16_t>{0x3B00});
  EXPECT_EQ(s.lines[13].text, "dir /w");
  EXPECT_EQ(s.lines[14].op, ScriptOp::kClose);
}

TEST(Script, ReportsEachBadLineWithItsNumber) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"press", "press takes 2 values"},
      {"frobnicate 3", "unknown line: frobnicate 3"},
      {"key F13", "not a key: F13"},
      {"key Alt-V x", "key takes 1 value"},
      {"wait 5", "not a duration"},
      {"wait 1.5s", "not a duration"},
      {"wait 2h", "not a duration"},
      {"click 640 10", "not a screen pixel"},
      {"move -1 10", "not a screen pixel"},
      {"type", "type needs text"},
      {"type \xE2\x82\xAC", "no PC key types"},  // the euro sign is not in code page 437
      {"shot", "shot needs a file name"},
      {"release now", "release takes nothing"},
      {"Key a", "unknown line"},
  };
  for (const auto& c : cases) {
    const Script s = ParseScript(std::string("key a\n\n") + c.line + "\nkey b\n");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line_number, 3) << c.line;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.line << " -> " << s.errors[0].message;
  }
}

}  // namespace
}  // namespace pc
