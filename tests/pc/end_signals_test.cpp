#include "pc/end_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace pc {
namespace {

int rescue_pipe = -1;

void WriteRescued() {
  if (write(rescue_pipe, "rescued", 7) < 0) _exit(99);
}

struct Ending {
  int status = 0;
  std::string rescue;  // what the rescue step wrote
};

// Runs `program` in a child with the end signals caught and a rescue step set.
Ending RunChild(void (*program)()) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    rescue_pipe = fds[1];
    CatchEndSignals();
    SetRescueStep(&WriteRescued);
    program();
    _exit(0);
  }
  close(fds[1]);
  Ending ending;
  char buffer[64];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) ending.rescue.append(buffer, n);
  close(fds[0]);
  waitpid(pid, &ending.status, 0);
  return ending;
}

// Busy for up to ten seconds without looking at any request.
void Spin() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
  }
}

TEST(EndSignals, ARequestNoLoopTakesUpEndsTheProgramAfterTheRescueStep) {
  const Ending ignored = RunChild([] {
    raise(SIGTERM);
    Spin();
    _exit(5);
  });
  ASSERT_TRUE(WIFSIGNALED(ignored.status)) << ignored.status;
  EXPECT_EQ(WTERMSIG(ignored.status), SIGTERM);
  EXPECT_EQ(ignored.rescue, "rescued");

  // Taken up, the request leaves the program its time for the exit steps.
  const Ending taken = RunChild([] {
    raise(SIGHUP);
    if (!EndSignalArrived()) _exit(6);
    sleep(2);
    _exit(7);
  });
  ASSERT_TRUE(WIFEXITED(taken.status)) << taken.status;
  EXPECT_EQ(WEXITSTATUS(taken.status), 7);
  EXPECT_EQ(taken.rescue, "");
}

TEST(EndSignals, ACrashRunsTheRescueStepOnceAndEndsAsTheCrashWould) {
  const Ending crash = RunChild([] { std::abort(); });
  ASSERT_TRUE(WIFSIGNALED(crash.status)) << crash.status;
  EXPECT_EQ(WTERMSIG(crash.status), SIGABRT);
  EXPECT_EQ(crash.rescue, "rescued");
}

}  // namespace
}  // namespace pc
