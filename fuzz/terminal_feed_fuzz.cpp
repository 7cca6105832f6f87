// Feeds arbitrary bytes to the DOS shell's terminal, as the command interpreter
// and the programs it starts may write them, in the pieces a pipe may deliver:
// the terminal must never crash, and no input may keep it busy for long.

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "pc/video/text_screen.h"
#include "pc/video/text_terminal.h"

namespace {

// Inputs that take more processor time are reported on standard error and,
// with KORVANE_FUZZ_SLOW_ABORT set, end the run so that libFuzzer keeps the
// input. Processor time, not the clock: a busy machine must not count.
constexpr double kSlowInputMs = 100;

double ProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double start = ProcessorMs();
  pc::TextScreen screen;
  screen.Teletype('$');
  {
    pc::TextTerminal terminal(screen);
    std::size_t answered = 0;
    terminal.SetAnswers([&answered](std::string_view bytes) { answered += bytes.size(); });
    // The first byte chooses the piece length, so that sequences get split.
    const std::size_t piece = size ? 1 + data[0] % 64 : 1;
    const auto* bytes = reinterpret_cast<const char*>(data);
    for (std::size_t at = size ? 1 : 0; at < size; at += piece) {
      const std::size_t length = at + piece <= size ? piece : size - at;
      terminal.Feed(std::string_view(bytes + at, length));
    }
  }
  const double taken = ProcessorMs() - start;
  if (taken > kSlowInputMs) {
    std::fprintf(stderr, "slow input: %zu bytes took %.0f ms\n", size, taken);
    if (std::getenv("KORVANE_FUZZ_SLOW_ABORT")) std::abort();
  }
  return 0;
}
