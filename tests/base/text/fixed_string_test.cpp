/*
 * Checks FixedString's byte image: a length byte, then the characters, then a zeroed tail. It also
 * checks how records built from FixedString, Le16 and Flag turn into raw bytes and back.
 */
#include "base/text/fixed_string.h"

#include <gtest/gtest.h>

#include "base/text/record_bytes.h"

namespace korvane::text {
namespace {

TEST(FixedString, HoldsItsByteImageAndCutsAtItsCapacity) {
  // Capacity 4 gives five bytes, one-byte aligned: length 2, then 'A' and 'B', then two zero
  // bytes.
  FixedString<4> s = "AB";
  static_assert(sizeof(s) == 5 && alignof(FixedString<4>) == 1);
  EXPECT_EQ(s.bytes(), (std::array<std::uint8_t, 5>{2, 'A', 'B', 0, 0}));
  s = "ABCDEFG";
  EXPECT_EQ(s.view(), "ABCD");
  EXPECT_EQ(s.bytes()[0], 4);
  // Emptying zeroes every byte, so no character from "ABCD" stays behind in the tail.
  s = "";
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.bytes(), (std::array<std::uint8_t, 5>{}));
}

TEST(FixedString, ALengthByteBeyondTheCapacityReadsAsTheCapacity) {
  FixedString<3> s;
  // Writing the raw bytes skips assignment. A length byte of 200 then reads as the capacity 3, and
  // an index past the text gives a space.
  s.bytes() = {200, 'x', 'y', 'z'};
  EXPECT_EQ(s.view(), "xyz");
  EXPECT_EQ(s[5], ' ');
}

TEST(RecordBytes, IntegersAreLittleEndianAndFlagsOneByte) {
  struct Record {
    FixedString<2> name;
    Le16 word;
    Flag flag;
  };
  // 2+1 name bytes, 2 word bytes and 1 flag byte make six. 0x1234 is stored low byte first as 0x34
  // 0x12.
  Record r{"ab", 0x1234, true};
  EXPECT_EQ(ToBytes(r), (std::array<std::uint8_t, 6>{2, 'a', 'b', 0x34, 0x12, 1}));
  // A flag byte of 7 reads as true, and length 1 takes only 'q'.
  const std::array<std::uint8_t, 6> raw{1, 'q', 0, 0xFF, 0xFF, 7};
  const auto back = FromBytes<Record>(raw);
  EXPECT_EQ(back.name, "q");
  EXPECT_EQ(back.word, 0xFFFF);
  EXPECT_TRUE(back.flag);
}

}  // namespace
}  // namespace korvane::text
