/*
 * Pins the edge cases of the text helpers: padding, trimming, upper case, repetition, number
 * formatting, deletion, range wrapping and clamping, and a bounded byte comparison.
 */
#include "base/text/text_ops.h"

#include <gtest/gtest.h>

namespace korvane::text {
namespace {

TEST(TextOps, EdgeCases) {
  EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  // Padding and repetition both stop at kMaxText, however large the request.
  EXPECT_EQ(PadRight("", 300).size(), kMaxText);
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  // Upper case changes only ASCII letters; byte 0x84 passes unchanged.
  EXPECT_EQ(UpperCase("a/auto=c,quit\x84"), "A/AUTO=C,QUIT\x84");
  EXPECT_EQ(RepeatText(3, "ab"), "ababab");
  EXPECT_EQ(RepeatText(200, "ab").size(), kMaxText);
  EXPECT_EQ(IntToText(-42, 5), "  -42");
  EXPECT_EQ(IntToText(12345, 2), "12345");
  EXPECT_EQ(DeleteChars("abcdef", 2, 3), "aef");
  // A count past the end deletes only up to the end. Start 0, or a start beyond the length,
  // changes nothing.
  EXPECT_EQ(DeleteChars("abcdef", 5, 10), "abcd");
  EXPECT_EQ(DeleteChars("abc", 0, 1), "abc");
  EXPECT_EQ(DeleteChars("abc", 4, 1), "abc");
}

TEST(TextOps, Ranges) {
  // Wrapping sends one below the range to its top and one above it to its bottom. Clamping pins
  // the value to the nearest bound.
  EXPECT_EQ(WrapIntoRange(0, 1, 6), 6);
  EXPECT_EQ(WrapIntoRange(7, 1, 6), 1);
  EXPECT_EQ(WrapIntoRange(3, 1, 6), 3);
  EXPECT_EQ(ClampIntoRange(0, 1, 6), 1);
  EXPECT_EQ(ClampIntoRange(70, 0, 60), 60);
  const char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!";
  const char b[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ?";
  // At most 26 bytes are compared, so a difference in byte 27 goes unseen.
  EXPECT_FALSE(BytesDiffer(a, b, 27));  // never more than 26 bytes
  EXPECT_TRUE(BytesDiffer("ab", "ac", 2));
}

}  // namespace
}  // namespace korvane::text
