// The whole way of a scanner's output into the output window: the program
// runner, the console handler, the capture with its watch for reports, and the
// 6 x 8 text drawn into the display planes with the window's scroll. Each
// iteration also reads the same program's output from a plain pipe, and the
// counter `vs_pipe` is the capture's time over the pipe's, so the figure does not
// depend on the machine.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "pc/dos/program_runner.h"
#include "pc/machine.h"
#include "pipe_baseline.h"
#include "scan/capture.h"
#include "scan/output_view.h"
#include "screen/graphics_screen.h"

namespace {

constexpr std::size_t kFixtureBytes = 1024 * 1024;

class QuietHost : public pc::Host {
 public:
  void Wait(pc::WaitKind, std::optional<pc::Millis>) override {}
};

// Scanner-like lines with a report now and then.
std::string WriteFixture() {
  const std::string path =
      std::string(P_tmpdir) + "/korvane-capture-bench-" + std::to_string(getpid());
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  for (int i = 0; written < kFixtureBytes; ++i) {
    std::string line = "C:\\GAMES\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
    if (i % 50 == 0) line += "  Found the Jerusalem virus [JERU]\r\n";
    out << line;
    written += line.size();
  }
  return path;
}

void CaptureIntoOutputWindow(benchmark::State& state) {
  const std::string fixture = WriteFixture();
  QuietHost host;
  pc::Machine machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host);
  korvane::screen::GraphicsScreen graphics;
  graphics.PrepareFonts(machine);
  graphics.InitGraphics(machine);
  korvane::GraphicsOutputView view(machine, graphics);
  korvane::Capture capture(machine);
  capture.SetView(&view);
  pc::ProgramCall call;
  call.path = std::string(KORVANE_BIN_DIR) + "/korvane-testprog";
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + fixture};

  using Clock = std::chrono::steady_clock;
  double capture_seconds = 0;
  double pipe_seconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    capture.StartCapture(true, "C:");
    pc::ProgramRunner runner(machine);
    if (runner.Run(call) != 0) state.SkipWithError("the test program did not start");
    capture.StopCapture();
    const auto captured = Clock::now();
    bytes += bench::RunThroughPipe(fixture);
    const auto piped = Clock::now();
    const double seconds = std::chrono::duration<double>(captured - start).count();
    capture_seconds += seconds;
    pipe_seconds += std::chrono::duration<double>(piped - captured).count();
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["vs_pipe"] = pipe_seconds > 0 ? capture_seconds / pipe_seconds : 0;
  state.counters["queued"] = static_cast<double>(capture.Queue().Count());
  std::remove(fixture.c_str());
}
BENCHMARK(CaptureIntoOutputWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
