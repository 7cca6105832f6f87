#include "pc/clock.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Clock, VirtualClockStartsAtGivenMomentAndAdvances) {
  const auto start = Clock::Parse("2026-12-10T21:05:00");
  ASSERT_TRUE(start);
  Clock clock(*start);
  EXPECT_EQ(clock.Read().weekday, 4);  // a Thursday
  clock.Advance(3 * 3600 * 1000 + 1234);
  const DateTime t = clock.Read();
  EXPECT_EQ(t.day, 11);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.hundredths, 23);
}

TEST(Clock, ParseRefusesMalformedMoments) {
  for (const char* bad : {"", "2026-02-31T00:00:00", "2026-12-10 21:05:00", "2026-12-10T24:00:00",
                          "2026-12-10T21:05:00Z"}) {
    EXPECT_FALSE(Clock::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace pc
