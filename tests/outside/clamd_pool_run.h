#pragma once
// A run of the clamd pool over files of the test's: every answer and every line it
// gives, and the files it hands back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clamav/clamd/clamd_pool.h"
#include "clamav/clamd/clamd_servers.h"

namespace korvane::test {

struct PoolRun {
  // The answers each file got, all calls together (one call with one answer is right).
  std::map<std::size_t, std::vector<outside::ClamdAnswer>> answers;
  std::vector<std::string> lines;
  std::vector<std::pair<std::size_t, int>> unanswered;
  std::chrono::steady_clock::duration took{};

  std::string AllLines() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
};

struct PoolHooks {
  // After each answer, with the run so far.
  std::function<void(PoolRun&)> after_answer;
  // Before file `i` is added.
  std::function<void(std::size_t i, outside::ClamdPool&)> before_add;
};

inline PoolRun RunPool(const std::vector<std::string>& servers,
                       const std::vector<std::string>& files,
                       const outside::ClamdLimits& limits = {},
                       outside::ClamdPoolSettings settings = {}, const PoolHooks& hooks = {}) {
  PoolRun run;
  std::vector<outside::ClamdServer> where;
  for (const auto& name : servers) where.push_back(*outside::ParseServer(name));
  outside::ClamdPoolCalls calls;
  calls.say = [&](const std::string& line) { run.lines.push_back(line); };
  calls.answer = [&](std::size_t index, int fd, const std::vector<outside::ClamdAnswer>& answers) {
    // Still the file's own descriptor: no other file's bytes went under its request.
    EXPECT_GE(fcntl(fd, F_GETFD), 0);
    auto& got = run.answers[index];
    got.insert(got.end(), answers.begin(), answers.end());
    if (hooks.after_answer) hooks.after_answer(run);
  };
  calls.stop = [] { return false; };
  const auto start = std::chrono::steady_clock::now();
  outside::ClamdPool pool(where, limits, calls, settings);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (hooks.before_add) hooks.before_add(i, pool);
    const int fd = open(files[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    pool.Add(i, fd);
  }
  pool.Finish();
  run.unanswered = pool.TakeUnanswered();
  run.took = std::chrono::steady_clock::now() - start;
  return run;
}

}  // namespace korvane::test
