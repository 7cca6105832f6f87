// A scan of a tree of many small files (10,000 without KORVANE_BENCH_FILES) the
// whole way: the shell headless with /AUTO=A,QUIT, the ClamAV bridge as its
// scanner, clamscan behind it. In the same iteration clamscan alone scans the same
// tree with the same signatures, as a user would run it, and once more with its
// temporary files in memory as the bridge has them:
//   shell_s, clamscan_s, clamscan_shm_s   seconds per run
//   ratio       shell_s / clamscan_s (the goal: at most 1.2)
//   ratio_shm   shell_s / clamscan_shm_s (what the shell and the bridge cost; the goal:
//               at most 1.05)
//   pairs_median, pairs_min, pairs_max   the same, pair by pair (taken in turn)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/config_record.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string TestString() {
  std::string text = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  text += "EICAR-STANDARD-";
  return text + "ANTIVIRUS-TEST-FILE!$H+H*";
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program in `dir` with its output thrown away; returns its exit status.
int Run(const std::vector<std::string>& words, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t FileCount() {
  if (const char* value = std::getenv("KORVANE_BENCH_FILES")) {
    const long wanted = std::strtol(value, nullptr, 10);
    if (wanted > 0) return static_cast<std::size_t>(wanted);
  }
  return 10000;
}

struct Tree {
  Tree() {
    root = fs::temp_directory_path() / "korvane-bench-clamav";
    fs::remove_all(root);
    fs::create_directories(root / "shell");
    // 100 files a folder, program files of a few hundred bytes; one in 1000 holds
    // the test string.
    const std::size_t files = FileCount();
    for (std::size_t i = 0; i < files; ++i) {
      const fs::path folder = root / "tree" / ("DIR" + std::to_string(i / 100));
      if (i % 100 == 0) fs::create_directories(folder);
      const std::string name = "FILE" + std::to_string(i) + (i % 2 ? ".EXE" : ".COM");
      Write(folder / name,
            i % 1000 == 7 ? TestString() : "MZ" + std::string(200 + i % 300, char('a' + i % 26)));
    }
    std::string hex;
    for (const unsigned char c : TestString()) {
      static constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    Write(root / "shell/SIGS.NDB", "Korvane.Test.Eicar:0:0:" + hex + "\n");
    fs::create_symlink(std::string(KORVANE_BIN_DIR) + "/korvane-clamav", root / "shell/SCAN.EXE");
    // A first start makes the configuration: then all files, subfolders and the
    // signature file.
    Write(root / "shell/keys.txt", "");
    Run(Shell({}), (root / "shell").string());
    // A line still to come keeps the scanner running however long it is quiet.
    Write(root / "shell/keys.txt", "key F10\n");
    std::string file = Read(root / "shell/KORVANE.CFG");
    std::array<std::uint8_t, korvane::kConfigRecordSize> bytes{};
    std::copy_n(file.begin(), korvane::kConfigRecordSize, bytes.begin());
    auto record = korvane::text::FromBytes<korvane::ConfigRecord>(bytes);
    for (const std::size_t k : {4, 9, 15}) record.ScanSwitches[k - 1] = true;
    record.ScanSwitches[16 - 1] = false;  // no pause
    record.ScanVirusDataFile = "C:\\SIGS.NDB";
    const auto out = korvane::text::ToBytes(record);
    std::copy(out.begin(), out.end(), file.begin());
    Write(root / "shell/KORVANE.CFG", file);
  }
  ~Tree() { fs::remove_all(root); }

  std::vector<std::string> Shell(std::vector<std::string> args) const {
    std::vector<std::string> words = {std::string(KORVANE_BIN_DIR) + "/korvane",
                                      "--headless",
                                      "--keys",
                                      "keys.txt",
                                      "--drive",
                                      "A=" + (root / "tree").string()};
    words.insert(words.end(), args.begin(), args.end());
    return words;
  }

  fs::path root;
};

double Seconds(const std::vector<std::string>& words, const std::string& dir) {
  const auto start = Clock::now();
  Run(words, dir);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ShellWithClamAVAgainstClamscanAlone(benchmark::State& state) {
  const Tree tree;
  const std::string shell_dir = (tree.root / "shell").string();
  const std::string sigs = (tree.root / "shell/SIGS.NDB").string();
  const std::string scanned = (tree.root / "tree").string();
  const fs::path memory = "/dev/shm/korvane-bench-clamav";
  fs::create_directories(memory);
  double shell = 0, alone = 0, alone_shm = 0;
  std::vector<double> pairs;  // shell over clamscan in memory, one pair at a time
  for (auto _ : state) {
    const double seconds = Seconds(tree.Shell({"/AUTO=A,QUIT"}), shell_dir);
    shell += seconds;
    alone += Seconds({"clamscan", "--no-summary", "-r", "-d", sigs, scanned}, shell_dir);
    const double in_memory = Seconds(
        {"clamscan", "--no-summary", "-r", "-d", sigs, "--tempdir=" + memory.string(), scanned},
        shell_dir);
    alone_shm += in_memory;
    if (in_memory > 0) pairs.push_back(seconds / in_memory);
    state.SetIterationTime(seconds);
  }
  std::sort(pairs.begin(), pairs.end());
  if (!pairs.empty()) {
    state.counters["pairs_median"] = pairs[pairs.size() / 2];
    state.counters["pairs_min"] = pairs.front();
    state.counters["pairs_max"] = pairs.back();
  }
  fs::remove_all(memory);
  const double n = static_cast<double>(state.iterations());
  state.counters["shell_s"] = shell / n;
  state.counters["clamscan_s"] = alone / n;
  state.counters["clamscan_shm_s"] = alone_shm / n;
  state.counters["ratio"] = alone > 0 ? shell / alone : 0;
  state.counters["ratio_shm"] = alone_shm > 0 ? shell / alone_shm : 0;
}
BENCHMARK(ShellWithClamAVAgainstClamscanAlone)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace
