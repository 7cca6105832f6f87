#pragma once
// The PC's clock: the real local time, or a virtual clock that moves only when the
// program waits (headless runs), so that delays cost no real time. A virtual clock
// reads the machine's real date and time of day, unless it was given a start: then
// the date too is virtual, so that runs repeat.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

struct DateTime {
  std::uint16_t year = 1980;
  std::uint8_t month = 1;    // 1..12
  std::uint8_t day = 1;      // 1..31
  std::uint8_t weekday = 2;  // 0 = Sunday
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;
};

// Milliseconds on a monotonic scale; deadlines are compared on it.
using Millis = std::int64_t;

class Clock {
 public:
  // Real time of this machine.
  Clock();
  // Virtual time starting at `start`, the date included.
  explicit Clock(const DateTime& start);
  // Virtual time that reads the machine's real date and time of day.
  static Clock VirtualWithRealDate();

  bool IsVirtual() const { return virtual_; }
  // Monotonic milliseconds (virtual: since the start).
  Millis Now() const;
  // Date and time of day as DOS reports them: the real ones, unless a start was given.
  DateTime Read() const;
  // Virtual clocks only: time passes.
  void Advance(Millis ms);

  // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed.
  static std::optional<DateTime> Parse(const char* text);

 private:
  bool virtual_ = false;
  std::optional<DateTime> start_;  // the virtual date's start
  Millis elapsed_ = 0;
  Millis origin_ = 0;
};

// "250ms", "5s", "3m": a duration as scripts and host options write it.
std::optional<Millis> ParseDuration(std::string_view text);

}  // namespace pc
