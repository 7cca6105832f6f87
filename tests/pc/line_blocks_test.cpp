/*
 * Checks LineBlocks against a byte-at-a-time reference at every vector width the machine has. Each
 * 64-byte block yields masks of carriage returns, line feeds and stop points, plus a line-feed
 * count. A stop is one of the single stop bytes or the first byte of a stop pair. Since a pair may
 * end in the next block, the input carries one byte beyond its last block.
 */
#include "pc/line_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pc {
namespace {

// One byte at a time: what Read must find.
LineBlock ByteByByte(const std::string& bytes, std::size_t from) {
  // Bit i of each mask stands for byte from+i; at i = 63, next is read at from+64, just past the
  // block.
  LineBlock block;
  for (std::size_t i = 0; i < LineBlocks::kBlockSize; ++i) {
    const char c = bytes[from + i];
    const char next = bytes[from + i + 1];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == '\r') block.cr |= bit;
    if (c == '\n') block.lf |= bit;
    if (c == '\a' || c == '\b' || (c == 'F' && next == 'o') || (c == '(' && next == 'H') ||
        (c == '^' && next == 'C')) {
      block.stop |= bit;
    }
  }
  // line_feeds is the number of set bits in lf.
  block.line_feeds = __builtin_popcountll(block.lf);
  return block;
}

TEST(LineBlocks, EveryWidthFindsWhatByteByByteReadingFinds) {
  if (!LineBlocks::Available()) GTEST_SKIP() << "no vectors here";
  // Bytes of every kind, the pairs' characters often, a pair across the end of
  // every block.
  std::mt19937 random(7);
  // The explicit length 15 keeps the trailing zero byte, which the plain C-string constructor
  // would stop before.
  const std::string alphabet = std::string("\r\n\a\bFo(H^C x\xff\x80\x00", 15);
  std::string bytes;
  // 64 * 200 + 1 bytes: one past block 199, so its last pair check has a byte to read.
  for (int i = 0; i < 64 * 200 + 1; ++i) bytes += alphabet[random() % alphabet.size()];
  // Every seventh block from the first gets '^' at byte 63 and 'C' at the next block's byte 0, a
  // pair split across the boundary.
  for (std::size_t block = 63; block + 1 < bytes.size(); block += 64 * 7) {
    bytes[block] = '^';
    bytes[block + 1] = 'C';
  }
  const std::size_t count = 200;
  const struct {
    LineBlocks::Width width;
    const char* name;
  } widths[] = {{LineBlocks::Width::k64, "64-byte vectors"},
                {LineBlocks::Width::k32, "32-byte vectors"},
                {LineBlocks::Width::k16, "16-byte vectors"}};
  for (const auto& [width, name] : widths) {
    // Widths this processor lacks are skipped; the rest must all agree with the reference.
    if (!LineBlocks::Has(width)) continue;
    SCOPED_TRACE(name);
    const LineBlocks reader({'\a', '\b'}, {{{'F', 'o'}, {'(', 'H'}, {'^', 'C'}}}, width);
    std::vector<LineBlock> blocks(count);
    reader.Read(bytes.data(), count, blocks.data());
    for (std::size_t i = 0; i < count; ++i) {
      const LineBlock want = ByteByByte(bytes, 64 * i);
      ASSERT_EQ(blocks[i].cr, want.cr) << "block " << i;
      ASSERT_EQ(blocks[i].lf, want.lf) << "block " << i;
      ASSERT_EQ(blocks[i].stop, want.stop) << "block " << i;
      ASSERT_EQ(blocks[i].line_feeds, want.line_feeds) << "block " << i;
    }
  }
}

}  // namespace
}  // namespace pc
