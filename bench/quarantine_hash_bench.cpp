// The hash Clean Up takes of each file it moves into quarantine, on one big file
// (1 GiB in memory without KORVANE_BENCH_HASH_MB), against `openssl dgst -sha256` of
// the same file in the same iteration:
//   hash_s, openssl_s   seconds per file
//   ratio               hash_s / openssl_s (the goal: about 1)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "clamav/sha256.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writes `megabytes` blocks of 1 MiB from a generator seeded with 7, so every run hashes the same
// bytes; without the variable that is 1024 blocks, 1 GiB. The file goes in /dev/shm when it
// exists, so both readers read from memory rather than disk.
fs::path BigFile() {
  const char* megabytes_text = std::getenv("KORVANE_BENCH_HASH_MB");
  const long megabytes = megabytes_text ? std::atol(megabytes_text) : 1024;
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path path = base / ("korvane-hash-bench-" + std::to_string(getpid()));
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(7);
  // 1 << 17 words of 8 bytes each is 131072 × 8 = 1,048,576 bytes.
  std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
  for (long i = 0; i < megabytes; ++i) {
    for (auto& word : block) word = random();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size() * sizeof block[0]));
  }
  return path;
}

// The span covers the spawn and the wait, so openssl's process start is part of its figure; its
// digest line goes to /dev/null.
double OpenSslSeconds(const fs::path& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = "openssl", dgst = "dgst", sha = "-sha256", name = file.string();
  char* argv[] = {program.data(), dgst.data(), sha.data(), name.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  int status = 1;
  if (posix_spawnp(&pid, "openssl", &actions, nullptr, argv, environ) == 0) {
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void QuarantineHashAgainstOpenSsl(benchmark::State& state) {
  const fs::path file = BigFile();
  double hash_total = 0, openssl_total = 0;
  for (auto _ : state) {
    // The open happens before the clock starts and the close after it stops, so only the hash
    // itself is timed.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const auto start = Clock::now();
    // Keeps the digest string from being optimised away.
    benchmark::DoNotOptimize(outside::DescriptorSha256Hex(fd));
    hash_total += std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    openssl_total += OpenSslSeconds(file);
  }
  fs::remove(file);
  const double n = static_cast<double>(state.iterations());
  state.counters["hash_s"] = hash_total / n;
  state.counters["openssl_s"] = openssl_total / n;
  // Both totals cover the same iterations, so their ratio equals the ratio of the per-file
  // averages.
  state.counters["ratio"] = hash_total / openssl_total;
}
// A fixed five iterations gives both averages the same divisor.
BENCHMARK(QuarantineHashAgainstOpenSsl)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
