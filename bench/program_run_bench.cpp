// The cost of one outside program's run, the whole way (pseudo-terminal, the
// watch loop, the search for what the program left), against a plain spawn of
// the same program in the same iteration:
//   run_ms    one run through the program runner
//   spawn_ms  the same program started with posix_spawn and waited for
//   ratio     run_ms / spawn_ms (1 = a run costs no more than a plain spawn)
// The program prints nothing and ends at once, so the figures are the fixed cost
// a run adds: what a queue of objects pays once per object.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "pc/dos/program_runner.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string QuietProgram() {
  return std::string(KORVANE_BIN_DIR) + "/korvane-benchwriter";
}

bool PlainSpawn(const std::string& program) {
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("0"),
                  const_cast<char*>("60"), const_cast<char*>("0"), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid;
}

void ProgramRunAgainstPlainSpawn(benchmark::State& state) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host);
  machine.SetConsoleHandler([](std::string_view) {});
  pc::ProgramCall call;
  call.path = QuietProgram();
  call.tail = "0 60 0";
  double run_seconds = 0;
  double spawn_seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    pc::ProgramRunner runner(machine);
    if (runner.Run(call) != 0) state.SkipWithError("the program did not start");
    const auto ran = Clock::now();
    if (!PlainSpawn(call.path)) state.SkipWithError("the plain spawn failed");
    const auto done = Clock::now();
    const double seconds = std::chrono::duration<double>(ran - start).count();
    run_seconds += seconds;
    spawn_seconds += std::chrono::duration<double>(done - ran).count();
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["run_ms"] = run_seconds * 1e3 / runs;
  state.counters["spawn_ms"] = spawn_seconds * 1e3 / runs;
  state.counters["ratio"] = spawn_seconds > 0 ? run_seconds / spawn_seconds : 0;
}
BENCHMARK(ProgramRunAgainstPlainSpawn)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace
