#pragma once
// The baseline of the capture benchmarks: the test program's output read from a
// plain pipe, in the same run as the figure it is compared with.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs the test program printing `fixture` into a plain pipe; returns the bytes read.
inline std::size_t RunThroughPipe(const std::string& fixture) {
  const std::string program = std::string(KORVANE_BIN_DIR) + "/korvane-testprog";
  const std::string setting = "KORVANE_TESTPROG_OUTPUT=" + fixture;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(setting.c_str()));
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  std::size_t bytes = 0;
  std::vector<char> buffer(64 * 1024);
  int out[2];
  if (pipe(out) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;) {
    bytes += static_cast<std::size_t>(n);
  }
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return bytes;
}

}  // namespace bench
