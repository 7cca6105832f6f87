/*
 * Keeps time in two ways: a real clock counts steady milliseconds from its construction and reads
 * the host's local date, while a virtual clock moves only through Advance. A virtual clock with a
 * start date reads that date plus the advanced milliseconds, going to day numbers from 1970 and
 * back. VirtualWithRealDate freezes Now but still reads the host's date. Parse and ParseDuration
 * read a date and a duration from text.
 */
#include "pc/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pc {
namespace {

Millis SteadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count in the previous year, so each shifted year starts in March and a
  // leap day falls at its end; 1970-01-01 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is 0, and (153*month+2)/5 gives each month's first day: 0, 31, 61 and so on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  DateTime t;
  t.year = static_cast<std::uint16_t>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
  t.month = static_cast<std::uint8_t>(m);
  t.day = static_cast<std::uint8_t>(d);
  // 1970-01-01 was a Thursday.
  t.weekday = static_cast<std::uint8_t>(((z - 719468) % 7 + 11) % 7);
  return t;
}

}  // namespace

Clock::Clock() : origin_(SteadyMillis()) {}

Clock::Clock(const DateTime& start) : virtual_(true), start_(start) {}

Clock Clock::VirtualWithRealDate() {
  Clock clock;
  clock.virtual_ = true;
  return clock;
}

Millis Clock::Now() const {
  return virtual_ ? elapsed_ : SteadyMillis() - origin_;
}

DateTime Clock::Read() const {
  if (!start_) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    d.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    d.day = static_cast<std::uint8_t>(tm.tm_mday);
    d.weekday = static_cast<std::uint8_t>(tm.tm_wday);
    d.hour = static_cast<std::uint8_t>(tm.tm_hour);
    d.minute = static_cast<std::uint8_t>(tm.tm_min);
    d.second = static_cast<std::uint8_t>(tm.tm_sec);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    d.hundredths = static_cast<std::uint8_t>(ms / 10);
    return d;
  }
  const DateTime& start = *start_;
  const std::int64_t start_ms = (DaysFromCivil(start.year, start.month, start.day) * 86400 +
                                 start.hour * 3600 + start.minute * 60 + start.second) *
                                    1000 +
                                start.hundredths * 10;
  const std::int64_t now_ms = start_ms + elapsed_;
  // Floor division puts times before 1970 on the previous day: now_ms -1 gives day -1 at
  // 23:59:59.99.
  const std::int64_t days = now_ms >= 0 ? now_ms / 86400000 : (now_ms - 86399999) / 86400000;
  const std::int64_t in_day = now_ms - days * 86400000;
  DateTime d = CivilFromDays(days);
  d.hour = static_cast<std::uint8_t>(in_day / 3600000);
  d.minute = static_cast<std::uint8_t>(in_day / 60000 % 60);
  d.second = static_cast<std::uint8_t>(in_day / 1000 % 60);
  d.hundredths = static_cast<std::uint8_t>(in_day / 10 % 100);
  return d;
}

void Clock::Advance(Millis ms) {
  // A real clock ignores it, and a zero or negative step never turns a virtual one back.
  if (virtual_ && ms > 0) elapsed_ += ms;
}

std::optional<DateTime> Clock::Parse(const char* text) {
  int y, mo, d, h, mi, s;
  char tail = 0;
  // The %c takes any character after the seconds and makes the count 7, so a trailing Z is
  // refused.
  if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return std::nullopt;
  }
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 ||
      h < 0 || mi < 0 || s < 0) {
    return std::nullopt;
  }
  DateTime t = CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
  // A day past the month's end rolls over: month 4 day 31 comes back as day 1.
  if (t.day != d) return std::nullopt;  // 31 February and the like
  t.hour = static_cast<std::uint8_t>(h);
  t.minute = static_cast<std::uint8_t>(mi);
  t.second = static_cast<std::uint8_t>(s);
  return t;
}

std::optional<Millis> ParseDuration(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Only one to nine digits count, and the unit must follow at once: "90s" gives 90000, while "10
  // s", "5h" or an empty text give none.
  if (digits == 0 || digits > 9) return std::nullopt;
  Millis n = 0;
  for (std::size_t i = 0; i < digits; ++i) n = n * 10 + (text[i] - '0');
  const std::string_view unit = text.substr(digits);
  if (unit == "ms") return n;
  if (unit == "s") return n * 1000;
  if (unit == "m") return n * 60 * 1000;
  return std::nullopt;
}

}  // namespace pc
