#include "pc/video/text_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/video/text_screen.h"

namespace pc {
namespace {

std::string Row(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    text += static_cast<char>(screen.Cell(column, row).ch);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextTerminal, ContinuesWhatTheScreenShows) {
  TextScreen screen;
  for (const char c : std::string("Type EXIT to return"))
    screen.Teletype(static_cast<std::uint8_t>(c));
  TextTerminal terminal(screen);
  terminal.Feed("$ ls\r\nA.EXE\r\n$ ");
  EXPECT_EQ(Row(screen, 0), "Type EXIT to return$ ls");
  EXPECT_EQ(Row(screen, 1), "A.EXE");
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 2);
  // A full-screen program clears and draws where it likes.
  terminal.Feed("\x1b[2J\x1b[5;10Hhere");
  EXPECT_EQ(Row(screen, 0), "");
  EXPECT_EQ(Row(screen, 4), "         here");
  // Thirty lines scroll the screen.
  for (int i = 0; i < 30; ++i) terminal.Feed("\r\nline " + std::to_string(i));
  EXPECT_EQ(Row(screen, 24), "line 29");
  EXPECT_EQ(Row(screen, 0), "line 5");
}

TEST(TextTerminal, AFullScreenProgramGivesTheScreenBack) {
  TextScreen screen;
  TextTerminal terminal(screen);
  terminal.Feed("$ edit\r\n");
  terminal.Feed("\x1b[?1049h\x1b[2J\x1b[Hediting");
  EXPECT_EQ(Row(screen, 0), "editing");
  terminal.Feed("\x1b[?1049l");
  EXPECT_EQ(Row(screen, 0), "$ edit");
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(TextTerminal, CharactersAndColoursBecomeCells) {
  TextScreen screen;
  TextTerminal terminal(screen);
  terminal.Feed("\xc3\xa9\xe2\x94\x80\xe2\x82\xac \x1b[31mR\x1b[1;44mB\x1b[0;7mV");
  EXPECT_EQ(screen.Cell(0, 0).ch, 0x82);    // e acute
  EXPECT_EQ(screen.Cell(1, 0).ch, 0xC4);    // box line
  EXPECT_EQ(screen.Cell(2, 0).ch, '?');     // no euro sign in the code page
  EXPECT_EQ(screen.Cell(4, 0).attr, 0x04);  // red on black
  EXPECT_EQ(screen.Cell(5, 0).attr, 0x1C);  // bright red on blue
  EXPECT_EQ(screen.Cell(6, 0).attr, 0x70);  // reversed
  // The cell under the cursor keeps its colours: the text screen shows the cursor.
  terminal.Feed("\x1b[0m\x1b[2;1H");
  EXPECT_EQ(screen.Cell(0, 1).attr, 0x07);
  terminal.Feed("\x1b[?25l");
  EXPECT_FALSE(screen.CursorVisible());
}

TEST(TextTerminal, HostileBytesLeaveAWorkingTerminal) {
  // Each once crashed or froze a terminal emulator.
  const std::string hostile[] = {
      std::string("\x1b[") + std::string(20, ';'),
      std::string("\x1f\xc2\x1b\x38\x82\x1b\x5b\x4a"),
      std::string("\x58\xc2\x82\x1b\x5b\x62"),
  };
  for (const std::string& bytes : hostile) {
    TextScreen screen;
    TextTerminal terminal(screen);
    terminal.Feed(bytes);
    terminal.Feed("\x1b[0m\x1b[2J\x1b[Hstill here");
    EXPECT_EQ(Row(screen, 0), "still here");
  }
}

TEST(TextTerminal, AnswersQueries) {
  TextScreen screen;
  TextTerminal terminal(screen);
  std::string answers;
  terminal.SetAnswers([&](std::string_view bytes) { answers += bytes; });
  terminal.Feed("abc\x1b[6n");
  EXPECT_EQ(answers, "\x1b[1;4R");
}

}  // namespace
}  // namespace pc
