/*
 * Checks the weighted checksum and which texts read as a 16-bit master value.
 */
#include "core/master_value.h"

#include <gtest/gtest.h>

#include "base/message_table.h"

namespace korvane {
namespace {

TEST(MasterValue, ReadFromTheVariable) {
  // "AB" weighs 197, the same number the parser must accept as the text "197".
  EXPECT_EQ(WeightedChecksum("AB"), 197);
  // Only plain decimal digits from 0 to 65535 give a value. "off" in any case, a sign, a letter, a
  // leading space, an overflow or an empty text give none.
  const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
      {"197", 197},           {"0", 0},
      {"65535", 65535},       {"off", std::nullopt},
      {"OFF", std::nullopt},  {"65536", std::nullopt},
      {"-1", std::nullopt},   {"12a", std::nullopt},
      {" 197", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseMasterValue(text), value) << text;
}

}  // namespace
}  // namespace korvane
