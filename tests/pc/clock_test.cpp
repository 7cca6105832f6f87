#include "pc/clock.h"

#include <gtest/gtest.h>

#include <tuple>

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

// Without a start, waits still cost no real time, but the date and time of day
// are the machine's own (a report is dated the day it ran).
TEST(Clock, AVirtualClockWithoutAStartReadsTheRealDate) {
  const auto minute = [](const DateTime& t) {
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute);
  };
  const Clock real;
  const DateTime before = real.Read();
  Clock clock = Clock::VirtualWithRealDate();
  clock.Advance(3 * 3600 * 1000);
  const DateTime read = clock.Read();
  const DateTime after = real.Read();
  EXPECT_TRUE(clock.IsVirtual());
  EXPECT_EQ(clock.Now(), 3 * 3600 * 1000);
  EXPECT_LE(minute(before), minute(read));
  EXPECT_LE(minute(read), minute(after));
}

TEST(Clock, ParseRefusesMalformedMoments) {
  for (const char* bad : {"", "2026-02-31T00:00:00", "2026-12-10 21:05:00", "2026-12-10T24:00:00",
                          "2026-12-10T21:05:00Z"}) {
    EXPECT_FALSE(Clock::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace pc
