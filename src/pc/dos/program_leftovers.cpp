#include "pc/dos/program_leftovers.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

namespace pc {
namespace {

// Where the kernel keeps no child lists, a process the program left cannot be
// named until it ends. What is reached then: the program's process group (the
// program stays unreaped, so its id stays its group's), the terminal the runner
// watches (a leftover that holds it keeps the run going up to its time bound),
// and, once the program is reaped, the ended children of its group and the
// ended children that started after it: waitid shows an ended child without
// reaping it (WNOWAIT), and the start time in the stat file of that child tells
// a leftover from a child this process had before. A leftover that left the
// program's group outlives the run there; while it keeps the terminal open, the
// run ends at its time bound.

bool Reaped(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG) == 0 &&
         info.si_pid == child;
}

void Pause() {
  const timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace

Leftovers::Leftovers(const ProcFiles& files) : files_(files) {
  auto children = OwnChildren(files_);
  lists_ = children.has_value();
  if (children) before_ = std::move(*children);
}

void Leftovers::Started(pid_t program) {
  program_ = program;
  if (!lists_) program_start_ = StartTime(files_, program).value_or(0);
}

std::optional<std::vector<pid_t>> Leftovers::Left() const {
  std::vector<pid_t> left;
  if (!lists_ || settled_) return left;
  const auto children = OwnChildren(files_);
  if (!children) return std::nullopt;
  for (const pid_t child : *children) {
    if (child != program_ && std::find(before_.begin(), before_.end(), child) == before_.end()) {
      left.push_back(child);
    }
  }
  return left;
}

void Leftovers::Signal(std::initializer_list<int> signals) const {
  const std::vector<pid_t> left = Left().value_or(std::vector<pid_t>{});
  for (const int signo : signals) {
    if (program_ > 0) killpg(program_, signo);
    for (const pid_t child : left) {
      kill(child, signo);
      // What a left session or job started and still keeps in its group.
      killpg(child, signo);
    }
  }
}

bool Leftovers::Remain() {
  if (settled_ || !lists_) return false;
  const auto left = Left();
  if (!left) return true;  // not readable now (no descriptor free): asked again later
  bool remain = false;
  for (const pid_t child : *left) remain = !Reaped(child) || remain;
  // With the program ended and nothing it left remaining, nothing can start any
  // more: whatever the program started would be in this process's child list or
  // below a process in it.
  settled_ = !remain;
  return remain;
}

void Leftovers::EndAll(Millis bound_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  const auto past = [until] { return std::chrono::steady_clock::now() >= until; };
  // Only once the program has ended are all it left this process's children.
  if (program_ > 0) {
    killpg(program_, SIGKILL);
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(program_), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
  }
  for (;;) {
    Signal({SIGKILL});
    if (!Remain() || past()) break;
    Pause();
  }
  if (program_ <= 0) return;
  const pid_t program = program_;
  int status = 0;
  while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  return_code_ = WIFEXITED(status) ? static_cast<std::uint8_t>(WEXITSTATUS(status)) : 255;
  program_ = -1;
  if (lists_) return;
  // Every member of the program's group is the program's; those that are this
  // process's children were killed above and are reaped as they end.
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PGID, static_cast<id_t>(program), &info, WEXITED | WNOHANG) != 0) break;
    if (info.si_pid == 0) {
      if (past()) break;
      Pause();
    }
  }
  ReapLaterChildren();
}

void Leftovers::ReapLaterChildren() {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
    const auto start = StartTime(files_, info.si_pid);
    // Started no later than the program (the same clock tick included): it may be
    // a child from before the run, left for its owner to reap.
    if (!start || *start <= program_start_) return;
    if (!Reaped(info.si_pid)) return;
  }
}

}  // namespace pc
