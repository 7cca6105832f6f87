// The same console output twice: once in writes of the sizes the input picks,
// through the capture's handler (runs of glyphs copied at once), once byte by
// byte. The lines, the cursor, the queue and the break must come out the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_machine.h"
#include "scan/capture.h"

namespace {

bool SameCapture(const korvane::Capture& a, const korvane::Capture& b) {
  for (int row = 1; row <= korvane::Capture::kRows; ++row) {
    if (a.Line(row) != b.Line(row)) return false;
  }
  return a.Column() == b.Column() && a.Row() == b.Row() && a.BreakSeen() == b.BreakSeen() &&
         a.Queue().Entries() == b.Queue().Entries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  korvane::fuzz::FuzzMachine runs_machine;
  korvane::fuzz::FuzzMachine bytes_machine;
  korvane::Capture runs(*runs_machine.machine);
  korvane::Capture bytes(*bytes_machine.machine);
  // The first byte: whether the lines are watched, and the longest write.
  const bool watch = (data[0] & 1) == 0;
  const std::size_t longest = (data[0] >> 1) + 1u;
  runs.StartCapture(watch, "C:");
  bytes.StartCapture(watch, "C:");
  const std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
  // Write sizes vary with the bytes themselves, so wraps and control bytes fall
  // at every place of a write.
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t length =
        std::min(output.size() - at, 1 + static_cast<std::size_t>(output[at]) % longest);
    runs_machine.machine->ConsoleWrite(output.substr(at, length));
    for (const char c : output.substr(at, length)) bytes.ConsoleChar(static_cast<std::uint8_t>(c));
    at += length;
    if (!SameCapture(runs, bytes)) std::abort();
  }
  if (runs_machine.machine->speaker().CurrentTone() !=
      bytes_machine.machine->speaker().CurrentTone()) {
    std::abort();
  }
  runs.StopCapture();
  bytes.StopCapture();
  if (!SameCapture(runs, bytes)) std::abort();
  return 0;
}
