// Console capture throughput: a program's output read through its pseudo-terminal
// by the program runner, against the same program writing into a plain pipe in
// the same run. Compare the two bytes-per-second figures as a ratio.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dos/program_runner.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"
#include "pipe_baseline.h"

extern char** environ;

namespace {

constexpr std::size_t kFixtureBytes = 4 * 1024 * 1024;

// A file of scanner-like lines for the program to print, made for each benchmark.
class CaptureFixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    path_ = std::string(P_tmpdir) + "/korvane-bench-" + std::to_string(getpid());
    std::ofstream out(path_, std::ios::binary);
    std::size_t written = 0;
    for (int i = 0; written < kFixtureBytes; ++i) {
      const std::string line = "C:\\GAMES\\FILE" + std::to_string(i) + ".EXE  ok\r\n";
      out << line;
      written += line.size();
    }
  }
  void TearDown(const benchmark::State&) override { std::remove(path_.c_str()); }

 protected:
  std::string path_;
};

std::string TestProgram() {
  return std::string(KORVANE_BIN_DIR) + "/korvane-testprog";
}

BENCHMARK_DEFINE_F(CaptureFixture, ThroughTerminal)(benchmark::State& state) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host);
  pc::ProgramCall call;
  call.path = TestProgram();
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + path_};
  std::size_t bytes = 0;
  machine.SetConsoleHandler([&bytes](std::string_view b) { bytes += b.size(); });
  for (auto _ : state) {
    pc::ProgramRunner runner(machine);
    if (runner.Run(call) != 0) state.SkipWithError("the test program did not start");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_REGISTER_F(CaptureFixture, ThroughTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same program, its output read from a pipe.
BENCHMARK_DEFINE_F(CaptureFixture, PipeBaseline)(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) bytes += bench::RunThroughPipe(path_);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_REGISTER_F(CaptureFixture, PipeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
