#include "pc/host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

using namespace std::string_literals;

std::vector<std::uint16_t> Words(std::string_view bytes, bool final = true) {
  std::vector<std::uint16_t> words;
  for (const TerminalInput& in : DecodeTerminalInput(bytes, final).inputs) {
    words.push_back(in.kind == TerminalInput::Kind::kBreak ? 0xFFFF : in.key_word);
  }
  return words;
}

TEST(TerminalKeys, EscapeSequencesBecomeTheKeyWordsOfAPcKeyboard) {
  const struct {
    std::string bytes;
    std::vector<std::uint16_t> words;
  } cases[] = {
      {"a"s, {0x1E61}},
      {"A7-"s, {0x1E41, 0x0837, 0x0C2D}},
      {"\r"s, {0x1C0D}},
      {"\x7F"s, {0x0E08}},
      {"\t"s, {0x0F09}},
      {"\x1B[Z"s, {0x0F00}},  // Shift-Tab
      {"\x1B"s, {0x011B}},    // Esc alone, once nothing followed
      {"\x1B\x1B[A"s, {0x011B, 0x4800}},
      {"\x1B[A\x1B[B\x1B[C\x1B[D"s, {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"\x1BOA\x1BOH\x1BOF"s, {0x4800, 0x4700, 0x4F00}},  // application cursor keys
      {"\x1B[H\x1B[F\x1B[1~\x1B[4~"s, {0x4700, 0x4F00, 0x4700, 0x4F00}},
      {"\x1B[2~\x1B[3~\x1B[5~\x1B[6~"s, {0x5200, 0x5300, 0x4900, 0x5100}},
      {"\x1BOP\x1BOS\x1B[15~\x1B[21~\x1B[23~\x1B[24~"s,
       {0x3B00, 0x3E00, 0x3F00, 0x4400, 0x8500, 0x8600}},
      {"\x1B[[A\x1B[[E"s, {0x3B00, 0x3F00}},  // the Linux console's F1 and F5
      {"\x1B[1;2P\x1B[15;2~\x1B[24;2~"s, {0x5400, 0x5800, 0x8800}},  // Shift-F1, F5, F12
      {"\x1B[1;5H\x1B[1;5D\x1B[6;5~"s, {0x7700, 0x7300, 0x7600}},    // Ctrl-Home, Left, PgDn
      {"\x1B[1;3P\x1B[1;3A"s, {0x6800, 0x9800}},                     // Alt-F1, Alt-Up
      {"\x1Bv\x1BV\x1B"
       "1\x1B\x7F"s,
       {0x2F00, 0x2F00, 0x7800, 0x0E00}},
      {"\x01\x1A\x00"s, {0x1E01, 0x2C1A, 0x0300}},  // Ctrl-A, Ctrl-Z, Ctrl-Space
      {"\x03"s, {0xFFFF}},                          // Ctrl-C: the break
      {"\xC3\xA9\xE2\x96\x91"s, {0x0082, 0x00B0}},  // é and a light shade
      {"\xE2\x82\xAC"s, {0x0000}},                  // the euro sign: no PC character
      {"\x1B[99~x"s, {0x2D78}},                     // unknown sequences are dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.bytes), c.words) << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalKeys, UnfinishedSequencesWaitForTheirRest) {
  for (const std::string_view start : {"\x1B", "\x1B[", "\x1B[1;5", "\x1BO", "\xC3", "\x1B[<0;1"}) {
    const DecodedInput d = DecodeTerminalInput(std::string("x") + std::string(start), false);
    EXPECT_EQ(d.used, 1u) << testing::PrintToString(start);
    EXPECT_EQ(d.inputs.size(), 1u);
  }
  // With nothing more to come, the fragment ends: a lone Esc is the key.
  EXPECT_EQ(Words("\x1BO"), std::vector<std::uint16_t>{0x1800});  // Alt-O
  EXPECT_TRUE(Words("\x1B[1;5").empty());
}

TEST(TerminalKeys, MouseReportsGiveCellAndButton) {
  const auto d = DecodeTerminalInput("\x1B[<0;10;5M\x1B[<0;11;5m\x1B[<32;12;6M\x1B[M !!", true);
  ASSERT_EQ(d.inputs.size(), 4u);
  EXPECT_EQ(d.inputs[0].kind, TerminalInput::Kind::kMouse);
  EXPECT_EQ(d.inputs[0].column, 9);
  EXPECT_EQ(d.inputs[0].row, 4);
  EXPECT_EQ(d.inputs[0].button, 0);
  EXPECT_TRUE(d.inputs[0].pressed);
  EXPECT_FALSE(d.inputs[1].pressed);
  EXPECT_EQ(d.inputs[2].button, -1);  // a move with the button held
  EXPECT_EQ(d.inputs[3].column, 0);   // the older report: left button at the first cell
  EXPECT_EQ(d.inputs[3].button, 0);
}

TEST(TerminalKeys, MouseReportsGiveOnlyButtonsZeroToTwoOnTheScreensCells) {
  // The last cell of the screen is still one.
  auto d = DecodeTerminalInput("\x1B[<2;80;25M\x1B[M#p9", true);
  ASSERT_EQ(d.inputs.size(), 2u);
  EXPECT_EQ(d.inputs[0].column, 79);
  EXPECT_EQ(d.inputs[0].row, 24);
  EXPECT_EQ(d.inputs[0].button, 2);
  EXPECT_EQ(d.inputs[1].button, -2);  // the older form's release, at column 80, row 25
  EXPECT_EQ(d.inputs[1].row, 24);
  const struct {
    std::string bytes;
    const char* what;
  } dropped[] = {
      {"\x1B[<3;10;10M", "button 3 pressed"},
      {"\x1B[<128;10;10M", "button 8"},
      {"\x1B[<64;10;10M", "the wheel"},
      {"\x1B[<0;0;10M", "column 0"},
      {"\x1B[<0;10;0M", "row 0"},
      {"\x1B[<0;81;10M", "column 81"},
      {"\x1B[<0;10;26M", "row 26"},
      {"\x1B[M#pY", "row 57"},
      {"\x1B[<0;99999;10M", "a huge column"},
      {"\x1B[M  !", "column byte 32: cell 0"},
      {"\x1B[M \x05!", "column byte below 32"},
      {"\x1B[M\x01!!", "button byte below 32"},
      {"\x1B[M\xA0!!", "button byte with 128"},
  };
  for (const auto& c : dropped) {
    d = DecodeTerminalInput(c.bytes, true);
    EXPECT_TRUE(d.inputs.empty()) << c.what;
    EXPECT_EQ(d.used, c.bytes.size()) << c.what;
  }
  // A wide layout draws more columns: its cells count, and none past them.
  d = DecodeTerminalInput("\x1B[<0;100;10M\x1B[<0;101;10M", true, 100);
  ASSERT_EQ(d.inputs.size(), 1u);
  EXPECT_EQ(d.inputs[0].column, 99);
}

}  // namespace
}  // namespace pc
