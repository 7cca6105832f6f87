#include "pc/dos/print_spooler.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <type_traits>

#include "pc/dos/dos_error.h"
#include "pc/dos/host_search_path.h"

extern char** environ;

namespace pc {

// The header keeps the process id as an int, so <sys/types.h> stays here.
static_assert(std::is_same_v<pid_t, int>);

std::string PrintJob::FindSpooler(const std::string& host_path) {
  for (const std::string& folder : HostSearchPathFolders(host_path)) {
    const std::string candidate = folder + "/lpr";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

PrintJob::~PrintJob() {
  Finish();
}

std::uint16_t PrintJob::Start() {
  // A socket rather than a pipe: a spooler that gives up makes the next write
  // fail instead of ending the shell with a broken-pipe signal.
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return dos_error::kWriteFault;
  shutdown(pair[0], SHUT_RD);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A process group of its own, so that ending it ends what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  char* argv[] = {spooler_.data(), nullptr};
  const int rc = posix_spawn(&pid_, spooler_.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (rc != 0) {
    close(pair[0]);
    pid_ = -1;
    return dos_error::kWriteFault;
  }
  input_ = pair[0];
  // Writes wait in poll, with the time limit, never in send.
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  return dos_error::kNone;
}

void PrintJob::EndSpooler() {
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  failed_ = true;
}

std::uint16_t PrintJob::Write(const void* data, std::uint32_t count) {
  if (failed_) return dos_error::kWriteFault;
  if (count == 0) return dos_error::kNone;
  if (input_ < 0 && Start() != dos_error::kNone) {
    failed_ = true;
    return dos_error::kWriteFault;
  }
  const auto* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t n = send(input_, bytes + done, count - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The spooler is not reading: it gets the time limit to take more.
      pollfd ready{input_, POLLOUT, 0};
      const int polled = poll(&ready, 1, time_limit_ms_);
      if (polled > 0 || (polled < 0 && errno == EINTR)) continue;
      EndSpooler();
      return dos_error::kWriteFault;
    }
    if (n <= 0) {
      failed_ = true;
      return dos_error::kWriteFault;
    }
    done += static_cast<std::uint32_t>(n);
  }
  return dos_error::kNone;
}

std::uint16_t PrintJob::Finish() {
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
  }
  if (pid_ > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms_);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == pid_) {
      pid_ = -1;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed_ = true;
    } else {
      EndSpooler();  // it did not end in time
    }
  }
  return failed_ ? dos_error::kWriteFault : dos_error::kNone;
}

}  // namespace pc
