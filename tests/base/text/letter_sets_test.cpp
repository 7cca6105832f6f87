/*
 * Checks which capital letters a text contains, in alphabetical order, and which of A to Z it
 * lacks.
 */
#include "base/text/letter_sets.h"

#include <gtest/gtest.h>

namespace korvane::text {
namespace {

TEST(LetterSets, SortedLettersAndLettersNotIn) {
  struct Case {
    std::string text, sorted, not_in;
  };
  // Only capitals count: lowercase x, digits and punctuation are ignored, so "Z Y,x:1A" gives AYZ
  // and still lacks X.
  const Case cases[] = {
      {"", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"CAC", "AC", "BDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Z Y,x:1A", "AYZ", "BCDEFGHIJKLMNOPQRSTUVWX"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortedLetters(c.text), c.sorted) << c.text;
    EXPECT_EQ(LettersNotIn(c.text), c.not_in) << c.text;
  }
}

}  // namespace
}  // namespace korvane::text
