// The ClamAV bridge as the tree grows, on each engine (clamscan, and one clamd started
// here), over trees of small files in memory with a one-signature database, so that
// the bridge's own costs show:
//   BridgePeakMemory/FILES/ENGINE   peak_mb: the bridge's own resident peak (VmHWM,
//                                   not its engine's); the goal: flat in FILES
//   BreakDuringWalk/FILES/ENGINE    exit_s: SIGINT 0.3 s into the scan to the bridge's
//                                   end (the goal: at most 0.2 s at any size)
// ENGINE 0 is clamscan, 1 is clamd over its local socket.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/clamd_fixture.h"
#include "support/process.h"
#include "support/test_string.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A tree of `files` small files, 100 a folder, one in 1000 holding the test string,
// with the bridge as SCAN.EXE beside it; in memory where there is such a place.
class Tree {
 public:
  explicit Tree(std::size_t files) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root_ =
        base / ("korvane-bench-scale-" + std::to_string(getpid()) + "-" + std::to_string(files));
    fs::remove_all(root_);
    fs::create_directories(root_ / "db");
    for (std::size_t i = 0; i < files; ++i) {
      const fs::path folder = root_ / "tree" / ("DIR" + std::to_string(i / 100));
      if (i % 100 == 0) fs::create_directories(folder);
      std::ofstream(folder / ("FILE" + std::to_string(i) + ".COM"), std::ios::binary)
          << (i % 1000 == 7 ? korvane::test::TestString() : "MZ" + std::string(200 + i % 300, 'a'));
    }
    std::ofstream(root_ / "db/sigs.ndb") << korvane::test::TestStringSignature();
    std::ofstream(root_ / "KORVANE.CFG");
    fs::create_symlink(korvane::test::BinPath("korvane-clamav"), root_ / "SCAN.EXE");
  }
  ~Tree() { fs::remove_all(root_); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // Starts the bridge on the tree with its output thrown away.
  pid_t StartBridge(const std::string& servers) const {
    std::vector<std::string> env = {
        "KORVANE_DRIVES=C=" + root_.string() + ";A=" + (root_ / "tree").string(),
        "KORVANE_CLAMAV_DATABASE=" + (root_ / "db").string(), "KORVANE_CLAMD_CONF=/nonexistent",
        "PATH=/usr/bin:/bin"};
    if (!servers.empty()) env.push_back("KORVANE_CLAMD=" + servers);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
    std::vector<std::string> words = {(root_ / "SCAN.EXE").string(), "A:", "/SUB", "/A"};
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

 private:
  fs::path root_;
};

// One tree of each size for the whole run: a tree of 200,000 files takes a while.
const Tree& TreeOf(std::size_t files) {
  static std::map<std::size_t, std::unique_ptr<Tree>> trees;
  auto& tree = trees[files];
  if (!tree) tree = std::make_unique<Tree>(files);
  return *tree;
}

const korvane::test::TestClamd& Server() {
  static const korvane::test::TestClamd server(korvane::test::TestStringSignature());
  return server;
}

std::string ServersFor(int engine) {
  return engine == 1 ? Server().Unix() : std::string();
}

// The peak resident size of a process in kB, read until it ends (VmHWM only grows).
long PeakUntilEnd(pid_t pid) {
  long peak = 0;
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  for (;;) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stol(line.substr(6)));
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, WNOHANG) == pid) return peak;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void BridgePeakMemory(benchmark::State& state) {
  const Tree& tree = TreeOf(static_cast<std::size_t>(state.range(0)));
  const std::string servers = ServersFor(static_cast<int>(state.range(1)));
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, PeakUntilEnd(tree.StartBridge(servers)));
  state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BridgePeakMemory)
    ->Args({10000, 0})
    ->Args({200000, 0})
    ->Args({10000, 1})
    ->Args({200000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BreakDuringWalk(benchmark::State& state) {
  const Tree& tree = TreeOf(static_cast<std::size_t>(state.range(0)));
  const std::string servers = ServersFor(static_cast<int>(state.range(1)));
  std::vector<double> after_break;
  for (auto _ : state) {
    const pid_t pid = tree.StartBridge(servers);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto sent = Clock::now();
    kill(pid, SIGINT);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    after_break.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
  }
  std::sort(after_break.begin(), after_break.end());
  state.counters["exit_s"] = after_break[after_break.size() / 2];
  state.counters["exit_max_s"] = after_break.back();
}
BENCHMARK(BreakDuringWalk)
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(5)
    ->Unit(benchmark::kSecond);

}  // namespace
