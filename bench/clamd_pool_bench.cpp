// The bridge as a clamd client, on a tree of many small files (10,000 without
// KORVANE_BENCH_FILES), against clamd servers started here with a signature file
// written here. Each figure is the median of 7 runs, all in one run of the benchmark:
//   bridge_s, clamdscan_s   the bridge (SCAN.EXE A: /SUB /A) and `clamdscan --fdpass
//                           --multiscan` on the same server, over its local socket
//   ratio                   bridge_s / clamdscan_s (the goal: at most 1.0)
//   one_fps, two_fps        files per second through one server and through two (TCP)
//   two_against_one         two_fps / one_fps (on two cores no doubling is expected)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/clamd_fixture.h"
#include "support/process.h"
#include "support/test_string.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::RunProcess;

std::size_t FileCount() {
  if (const char* value = std::getenv("KORVANE_BENCH_FILES")) {
    const long wanted = std::strtol(value, nullptr, 10);
    if (wanted > 0) return static_cast<std::size_t>(wanted);
  }
  return 10000;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double Seconds(const std::string& program, const std::vector<std::string>& args,
               const std::string& dir, const std::vector<std::string>& env) {
  const auto start = std::chrono::steady_clock::now();
  RunProcess(program, args, dir, env);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BridgeThroughClamdAgainstClamdscan(benchmark::State& state) {
  const std::size_t files = FileCount();
  korvane::test::TempDir dir;
  // 100 files a folder, a few hundred bytes each; one in 1000 holds the test string.
  for (std::size_t i = 0; i < files; ++i) {
    const std::string folder = dir / ("tree/DIR" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(folder);
    korvane::test::WriteFile(
        folder + "/FILE" + std::to_string(i) + ".COM",
        i % 1000 == 7 ? korvane::test::TestString()
                      : "MZ" + std::string(200 + i % 300, static_cast<char>('a' + i % 26)));
  }
  fs::create_symlink(korvane::test::BinPath("korvane-clamav"), dir / "SCAN.EXE");
  korvane::test::WriteFile(dir / "KORVANE.CFG", "");
  const std::string signatures = korvane::test::TestStringSignature();
  const korvane::test::TestClamd first(signatures), second(signatures);
  const auto bridge_env = [&](const std::string& servers) {
    return std::vector<std::string>{"KORVANE_DRIVES=C=" + dir.path() + ";A=" + dir / "tree",
                                    "KORVANE_CLAMD=" + servers, "PATH=/usr/bin:/bin"};
  };
  const std::vector<std::string> scan = {"A:", "/SUB", "/A"};
  const std::string socket = first.Unix().substr(5);
  std::vector<double> bridge, clamdscan, one, two;
  for (auto _ : state) {
    bridge.push_back(Seconds(dir / "SCAN.EXE", scan, dir.path(), bridge_env(first.Unix())));
    clamdscan.push_back(Seconds("/usr/bin/clamdscan",
                                {"--fdpass", "--multiscan", "--no-summary",
                                 "--config-file=" + first.ConfigPath(), dir / "tree"},
                                dir.path(), {}));
    one.push_back(Seconds(dir / "SCAN.EXE", scan, dir.path(), bridge_env(first.Tcp())));
    two.push_back(
        Seconds(dir / "SCAN.EXE", scan, dir.path(), bridge_env(first.Tcp() + "," + second.Tcp())));
    state.SetIterationTime(bridge.back());
  }
  const double n = static_cast<double>(files);
  state.counters["bridge_s"] = Median(bridge);
  state.counters["clamdscan_s"] = Median(clamdscan);
  state.counters["ratio"] = Median(clamdscan) > 0 ? Median(bridge) / Median(clamdscan) : 0;
  // Pair by pair (the two taken in turn): the median and the spread.
  std::vector<double> pairs;
  for (std::size_t i = 0; i < bridge.size() && i < clamdscan.size(); ++i) {
    if (clamdscan[i] > 0) pairs.push_back(bridge[i] / clamdscan[i]);
  }
  std::sort(pairs.begin(), pairs.end());
  if (!pairs.empty()) {
    state.counters["pairs_median"] = pairs[pairs.size() / 2];
    state.counters["pairs_min"] = pairs.front();
    state.counters["pairs_max"] = pairs.back();
  }
  state.counters["one_fps"] = Median(one) > 0 ? n / Median(one) : 0;
  state.counters["two_fps"] = Median(two) > 0 ? n / Median(two) : 0;
  state.counters["two_against_one"] = Median(two) > 0 ? Median(one) / Median(two) : 0;
}
BENCHMARK(BridgeThroughClamdAgainstClamdscan)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace
