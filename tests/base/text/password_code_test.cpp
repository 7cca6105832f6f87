/*
 * Checks the password coding. A byte transform returns every byte to itself after exactly six
 * steps. A stored password is a key letter, a letter that carries the repeat count, then two
 * letters per character. Decoding restores the text for each key and repeat count. Without a given
 * key, the seed draws key and repeat.
 */
#include "base/text/password_code.h"

#include <gtest/gtest.h>

#include <set>

namespace korvane::text {
namespace {

// Applies the transform n times in a row, so the first test can ask which step counts bring every
// byte back.
std::uint8_t Times(std::uint8_t x, int n) {
  for (int i = 0; i < n; ++i) x = TransformPasswordByte(x);
  return x;
}

TEST(PasswordCode, TheTransformComesBackAfterSixAndNoFewerSteps) {
  for (int k = 1; k <= 6; ++k) {
    bool all_back = true;
    // For k from 1 to 5 some byte must differ, and at 6 all 256 bytes must match.
    for (int x = 0; x < 256; ++x) all_back &= Times(static_cast<std::uint8_t>(x), k) == x;
    EXPECT_EQ(all_back, k == 6) << k;
  }
}

TEST(PasswordCode, EveryKeyLetterAndRepeatCountDecodesBack) {
  const std::string passwords[] = {"A", "SECRET", "ZZZZZZZZZZ", " !~09az{}\\", "Mixed Case"};
  for (int key = 0; key <= 10; ++key) {
    for (const int repeat : {1, 2, 4, 5}) {
      for (const std::string& p : passwords) {
        const std::string stored = EncodePassword(p, key, repeat);
        // "SECRET" with key 3 and repeat 2 is stored as 'D', 'F', then twelve letters between 'D'
        // and 'S'.
        ASSERT_EQ(stored.size(), 2 + 2 * p.size());
        EXPECT_EQ(stored[0], 'A' + key);
        EXPECT_EQ(stored[1] - stored[0], repeat);
        // Each character stands as two letters from the key letter on.
        for (std::size_t i = 2; i < stored.size(); ++i) {
          EXPECT_GE(stored[i], stored[0]);
          EXPECT_LE(stored[i], stored[0] + 15);
        }
        EXPECT_EQ(DecodePassword(stored), p) << key << " " << repeat << " " << p;
      }
    }
  }
}

TEST(PasswordCode, StoringDrawsKeyAndRepeatSoTheSamePasswordLooksDifferent) {
  std::set<std::string> forms;
  std::set<int> keys;
  std::set<int> repeats;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    // Seeds spread by multiplying with 7919 reach all eleven keys and the four repeat counts 1, 2,
    // 4 and 5 within 200 tries.
    const std::string stored = EncodePassword("ABC", seed * 7919);
    keys.insert(stored[0]);
    repeats.insert(stored[1] - stored[0]);
    forms.insert(stored);
    EXPECT_EQ(DecodePassword(stored), "ABC");
  }
  EXPECT_EQ(keys.size(), 11u);
  EXPECT_EQ(repeats, (std::set<int>{1, 2, 4, 5}));
  EXPECT_GT(forms.size(), 10u);
  // The empty password encodes to the empty string whatever the seed, so it carries no key letter.
  EXPECT_EQ(EncodePassword("", 12345u), "");
  EXPECT_EQ(DecodePassword(""), "");
}

}  // namespace
}  // namespace korvane::text
