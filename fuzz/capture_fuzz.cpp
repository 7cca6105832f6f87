// Feeds arbitrary bytes to the output capture as a scanner's console output: the
// lines, the cursor and the clean-up queue must stay within their bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_machine.h"
#include "scan/capture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  korvane::Capture capture(*fm.machine);
  // The first byte says whether the lines are watched and where a break comes.
  const bool watch = size == 0 || (data[0] & 1) == 0;
  const std::size_t break_at = size ? data[0] >> 1 : 0;
  capture.StartCapture(watch, "C:");
  for (std::size_t i = 1; i < size; ++i) {
    if (i == break_at) capture.BreakHandler();
    capture.ConsoleChar(data[i]);
  }
  capture.StopCapture();
  if (capture.Column() < 1 || capture.Column() > korvane::Capture::kColumns || capture.Row() < 1 ||
      capture.Row() > korvane::Capture::kRows) {
    std::abort();
  }
  for (int row = 1; row <= korvane::Capture::kRows; ++row) {
    if (capture.Line(row).size() != korvane::Capture::kColumns) std::abort();
  }
  const auto& entries = capture.Queue().Entries();
  if (entries.size() > korvane::CleanUpQueue::kCapacity) std::abort();
  if (!watch && !entries.empty()) std::abort();
  return 0;
}
