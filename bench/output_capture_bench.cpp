// A scanner's output into the output window, the whole way: the bench writer on
// a pseudo-terminal, the program runner, the console handler, the capture
// watching for reports, and the window drawn as the shell draws it. Each
// iteration also drains the same program's output from a bare pseudo-terminal
// (read until the end, nothing done with the bytes), so the figures compare with
// a baseline from the same run:
//   capture_MBps  the capture's throughput
//   drain_MBps    the bare drain's throughput
//   ratio         capture_MBps / drain_MBps (1 = the capture costs nothing)
//   cpu_ratio     the drain's CPU time over the capture's, for the same bytes: on a
//                 loaded machine it scatters far less than the throughputs do
// `RunnerAgainstBareDrain` does the same with the output handed to nothing: what
// is left between it and the capture is the work on the bytes.
// KORVANE_BENCH_MB sets the size of each run (50 MB without it).
//
// A second benchmark feeds bytes from memory straight into the console path
// with the capture's handler installed, and reports `ns_per_byte`.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos/program_runner.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"
#include "scan/capture.h"
#include "scan/output_view.h"
#include "screen/graphics_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this process (the reading side of both), in seconds.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::size_t RunBytes() {
  std::size_t megabytes = 50;
  if (const char* value = std::getenv("KORVANE_BENCH_MB")) {
    const long wanted = std::strtol(value, nullptr, 10);
    if (wanted > 0) megabytes = static_cast<std::size_t>(wanted);
  }
  return megabytes * 1024 * 1024;
}

std::string Writer() {
  return std::string(KORVANE_BIN_DIR) + "/korvane-benchwriter";
}

// The writer's arguments: total bytes, line length, write size (0: one per line).
std::vector<std::string> WriterArguments(std::size_t total, std::int64_t line_length,
                                         std::int64_t write_size) {
  return {std::to_string(total), std::to_string(line_length), std::to_string(write_size)};
}

// The baseline: the writer on a pseudo-terminal of the same size, read until it
// hangs up; returns the bytes read.
std::size_t DrainBarePty(const std::vector<std::string>& arguments) {
  const std::string program = Writer();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 22;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 0;
  if (pid == 0) {
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  std::vector<char> buffer(64 * 1024);
  std::size_t bytes = 0;
  for (;;) {
    const ssize_t n = read(master, buffer.data(), buffer.size());
    if (n > 0) {
      bytes += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the writer has ended and its terminal is gone
    }
  }
  close(master);
  waitpid(pid, nullptr, 0);
  return bytes;
}

// The machine with the graphics screen and the output window as the shell sets
// them up, the capture's view set.
struct Shell {
  Shell() : machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host) {
    graphics.PrepareFonts(machine);
    graphics.InitGraphics(machine);
    capture.SetView(&view);
  }
  pc::NullHost host;
  pc::Machine machine;
  korvane::screen::GraphicsScreen graphics;
  korvane::GraphicsOutputView view{machine, graphics};
  korvane::Capture capture{machine};
};

// state.range(0): line length; state.range(1): write size (0: one write per line).
// `capture`: the output goes through the capture; otherwise the runner hands it to
// nothing, which shows what the reading costs apart from the work on the bytes.
void RunAgainstBareDrain(benchmark::State& state, bool capture) {
  const std::size_t total = RunBytes();
  const auto arguments = WriterArguments(total, state.range(0), state.range(1));
  Shell shell;
  pc::ProgramCall call;
  call.path = Writer();
  for (const std::string& argument : arguments) call.tail += argument + " ";
  if (!capture) call.output = [](std::string_view) {};

  std::size_t captured = 0;
  std::size_t drained = 0;
  double capture_seconds = 0;
  double drain_seconds = 0;
  double capture_cpu = 0;
  double drain_cpu = 0;
  for (auto _ : state) {
    shell.capture.StartCapture(true, "C:");
    const double cpu_start = CpuSeconds();
    const auto start = Clock::now();
    pc::ProgramRunner runner(shell.machine);
    if (runner.Run(call) != 0) state.SkipWithError("the bench writer did not start");
    shell.capture.StopCapture();
    captured += total;
    const auto ran = Clock::now();
    const double cpu_ran = CpuSeconds();
    drained += DrainBarePty(arguments);
    const auto done = Clock::now();
    capture_cpu += cpu_ran - cpu_start;
    drain_cpu += CpuSeconds() - cpu_ran;
    const double seconds = std::chrono::duration<double>(ran - start).count();
    capture_seconds += seconds;
    drain_seconds += std::chrono::duration<double>(done - ran).count();
    state.SetIterationTime(seconds);
  }
  // The writer prints exactly `total` bytes a run; the drain checks that it did.
  if (captured != drained) state.SkipWithError("the drain read another size than was written");
  constexpr double kMB = 1024.0 * 1024.0;
  const double capture_rate =
      capture_seconds > 0 ? static_cast<double>(captured) / kMB / capture_seconds : 0;
  const double drain_rate =
      drain_seconds > 0 ? static_cast<double>(drained) / kMB / drain_seconds : 0;
  state.counters["capture_MBps"] = capture_rate;
  state.counters["drain_MBps"] = drain_rate;
  state.counters["ratio"] = drain_rate > 0 ? capture_rate / drain_rate : 0;
  state.counters["cpu_ratio"] = capture_cpu > 0 ? drain_cpu / capture_cpu : 0;
}
void CaptureAgainstBareDrain(benchmark::State& state) {
  RunAgainstBareDrain(state, true);
}
void RunnerAgainstBareDrain(benchmark::State& state) {
  RunAgainstBareDrain(state, false);
}
// Writes of 20 and of 60 characters (a line each), and of 64 KB. The ratios
// scatter on a loaded machine: each pattern runs five times, reported one by one
// and as their median.
BENCHMARK(CaptureAgainstBareDrain)
    ->ArgNames({"line", "write"})
    ->Args({20, 0})
    ->Args({60, 0})
    ->Args({60, 64 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);
// The 64 KB writes with the output handed to nothing.
BENCHMARK(RunnerAgainstBareDrain)
    ->ArgNames({"line", "write"})
    ->Args({60, 64 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

// Scanner-like lines in memory, the same shape the writer prints.
std::string MemoryLines(std::size_t total) {
  std::string text;
  text.reserve(total + 64);
  for (unsigned long i = 0; text.size() < total; ++i) {
    std::string line = i % 50 == 49 ? "  Found the Jerusalem virus [JERU]"
                                    : "C:\\GAMES\\FILE" + std::to_string(i % 100000) + ".EXE  ok";
    line.resize(58, ' ');
    text += line + "\r\n";
  }
  text.resize(total);
  return text;
}

// Processing only: the bytes go straight into Machine::ConsoleWrite while the
// capture's handler is installed, watching on.
void CaptureProcessingPerByte(benchmark::State& state) {
  const std::string text = MemoryLines(4 * 1024 * 1024);
  Shell shell;
  std::size_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    shell.capture.StartCapture(true, "C:");
    shell.machine.ConsoleWrite(text);
    shell.capture.StopCapture();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    seconds += elapsed;
    bytes += text.size();
    state.SetIterationTime(elapsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["ns_per_byte"] = bytes > 0 ? seconds * 1e9 / static_cast<double>(bytes) : 0;
}
BENCHMARK(CaptureProcessingPerByte)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
