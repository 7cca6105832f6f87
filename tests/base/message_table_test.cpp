/*
 * Checks the built-in message block and the small text routines beside it. The block holds an
 * 8-byte signature and eight zero bytes, then a table of 16-bit offsets into a text area. The gap
 * between neighbouring offsets is each text's length. Entries beyond kMessageTextCount are zero,
 * and so is everything after the last text. GetMessage is checked by section and item, as are
 * ReplaceFirst, HexWord, WeightedChecksum and ErrorText.
 */
#include "base/message_table.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

std::size_t Word(std::size_t at) {
  // Reads a little-endian 16-bit word: the byte at `at`, plus the next byte shifted up by 8.
  return MessageBlock()[at] | MessageBlock()[at + 1] << 8;
}

TEST(MessageTable, BlockLayout) {
  const auto& b = MessageBlock();
  EXPECT_EQ(MessageSignature(), "KV-03.00");
  for (std::size_t i = 8; i < 16; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(Word(16), 7273u);
  EXPECT_EQ(Word(kMessageOffsetsAt), 0u);
  // Offsets never fall back; entry 230 ends the used area, the rest are zero.
  for (std::size_t k = 1; k <= kMessageTextCount; ++k) {
    // Text k runs from offset k-1 to offset k, so each text is shorter than 256 bytes.
    const std::size_t len = Word(kMessageOffsetsAt + 2 * k) - Word(kMessageOffsetsAt + 2 * k - 2);
    EXPECT_LT(len, 256u) << k;
  }
  // The last text's end offset marks how much of the text area is used.
  const std::size_t used = Word(kMessageOffsetsAt + 2 * kMessageTextCount);
  for (std::size_t k = kMessageTextCount + 1; k < 256; ++k) {
    EXPECT_EQ(Word(kMessageOffsetsAt + 2 * k), 0u) << k;
  }
  for (std::size_t i = kMessageTextsAt + used; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  // The texts fill the area up to `used`: the last text ends there.
  EXPECT_EQ(b[kMessageTextsAt + used - 1], 'C');  // "^C"
}

TEST(MessageTable, TextsBySectionAndItem) {
  struct Case {
    int section, item;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, ""},
      {0, 1, "NLZ"},
      {0, 16, "NOPAUSE"},
      {2, 6, "Quit"},
      {3, 1, "F1:Scan Drive *"},
      {15, 1, "Korvane &"},
      {15, 5, ""},
      {18, 1, "Sorry. Can't run program."},
      {19, 3, "Error Code    ="},
      {21, 3, "       Time :"},
      {22, 1, "  Found"},
      {22, 6, "^C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetMessage(c.section, c.item), c.text) << c.section << "/" << c.item;
  }
  // Every section's last item is the text before the next section's first one.
  EXPECT_EQ(GetMessage(4, 22), "File path to scan................ :");
  EXPECT_EQ(GetMessage(5, 1), "Disk Drive............. :");
  // The about-box lines fit the banner's 60 columns.
  EXPECT_FALSE(GetMessage(15, 3).empty());
  EXPECT_LE(GetMessage(15, 3).size(), 60u);
  EXPECT_LE(GetMessage(15, 4).size(), 60u);
}

TEST(MessageTable, SmallTextRoutines) {
  EXPECT_EQ(ReplaceFirst("*", "A", "F1:Scan Drive *"), "F1:Scan Drive A");
  EXPECT_EQ(ReplaceFirst("*", "EGA", "* and *"), "EGA and *");
  EXPECT_EQ(ReplaceFirst("*", "A", "no pattern"), "no pattern");
  // The result is capped at 255 characters: 300 'x's put in place of "*" come back as 255.
  EXPECT_EQ(ReplaceFirst("*", std::string(300, 'x'), "*").size(), 255u);
  EXPECT_EQ(HexWord(0), "$0000");
  EXPECT_EQ(HexWord(65535), "$FFFF");
  // 2623 = 0x0A3F, that is 10·256 + 3·16 + 15, written with four digits after '$'.
  EXPECT_EQ(HexWord(2623), "$0A3F");
  EXPECT_EQ(WeightedChecksum(""), 0);
  // Each byte is weighted by its 1-based position: 'A'·1 + 'B'·2 = 65 + 132 = 197.
  EXPECT_EQ(WeightedChecksum("AB"), 197);
  // 300 bytes of 255 weighted 1 to 300 sum to 255·300·301/2, and that sum wraps at 65536.
  EXPECT_EQ(WeightedChecksum(std::string(300, '\xFF')), (255 * 300 * 301 / 2) % 65536);
}

TEST(MessageTable, ErrorTexts) {
  struct Case {
    std::uint16_t code;
    const char* text;
  };
  const Case cases[] = {
      {1, "Invalid DOS function code"},
      {5, "File access denied"},
      {14, "Unknown unit"},
      {19, "Disk is write-protected"},
      {20, "Unknown unit"},
      {21, "Drive not ready"},
      {36, "File sharing buffer exceeded"},
      {100, "Disk read error"},
      {106, "Invalid numeric format"},
      {150, "Disk is write-protected"},
      {151, "Unknown unit"},
      {152, "Drive not ready"},
      {162, "Hardware failure"},
      {200, "Division by zero"},
      {209, "Overlay file read error"},
      {0, "???"},
      {37, "???"},
      {107, "???"},
      {163, "???"},
      {210, "???"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace korvane
