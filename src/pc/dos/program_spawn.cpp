#include "pc/dos/program_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "pc/dos/dos_error.h"

extern char** environ;

namespace pc {
namespace {

// What the child reports through the start pipe when it cannot run the program.
struct StartFailure {
  int stage;  // 0: the change of folder, 1: the execution
  int error;
};

std::string_view NameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(int master, int slave, int report, const char* path, char* const* argv,
                             char* const* envp, const char* directory) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  if (slave > STDERR_FILENO) close(slave);
  close(master);
  // Signals this process ignores or blocks would stay so across exec.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // No descriptor of the shell reaches the program (the start pipe closes at exec).
  if (close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  StartFailure failure{0, 0};
  if (directory[0] != '\0' && chdir(directory) != 0) {
    failure.error = errno;
  } else {
    execve(path, argv, envp);
    failure = {1, errno};
  }
  [[maybe_unused]] const ssize_t n = write(report, &failure, sizeof failure);
  _exit(127);
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool bracketed = false;
  for (const char c : tail) {
    // A NUL cannot travel in an argument; it separates words like a blank.
    if (c == '\0' || (!bracketed && (c == ' ' || c == '\t'))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      continue;
    }
    // A virus identifier in square brackets is one word whatever it holds.
    if (c == '[') bracketed = true;
    if (c == ']') bracketed = false;
    word.push_back(c);
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> MergeEnvironment(std::vector<std::string> base,
                                          const std::vector<std::string>& overrides) {
  for (const auto& entry : overrides) {
    bool replaced = false;
    for (auto& old : base) {
      if (NameOf(old) == NameOf(entry)) {
        old = entry;
        replaced = true;
      }
    }
    if (!replaced) base.push_back(entry);
  }
  return base;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return entries;
}

std::uint16_t DosCodeForStartError(int error) {
  using namespace dos_error;
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kNotEnoughMemory;
    case ENOEXEC:
    case EISDIR:
    case ELIBBAD:
      return kInvalidFormat;
    default:
      return kAccessDenied;
  }
}

std::uint16_t SpawnOnTerminal(const SpawnRequest& request, SpawnedProgram& program) {
  // What can be told before anything starts: a missing file, a missing path, a
  // folder or device in place of a program.
  struct stat info {};
  using namespace dos_error;
  if (request.path.empty()) return kFileNotFound;
  if (stat(request.path.c_str(), &info) != 0) {
    const int error = errno;
    // A name missing from a folder that is there is a missing file; a missing
    // folder is a missing path.
    const auto slash = request.path.rfind('/');
    if (error == ENOENT && slash != std::string::npos && slash > 0 &&
        stat(request.path.substr(0, slash).c_str(), &info) != 0) {
      return kPathNotFound;
    }
    return DosCodeForStartError(error);
  }
  if (!S_ISREG(info.st_mode)) return kInvalidFormat;

  winsize size{};
  size.ws_col = static_cast<unsigned short>(request.columns);
  size.ws_row = static_cast<unsigned short>(request.rows);
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    return errno == EMFILE || errno == ENFILE ? kTooManyOpenFiles : kNotEnoughMemory;
  }
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  termios modes{};
  if (tcgetattr(slave, &modes) == 0) {
    // The line discipline keeps its defaults: cooked input with echo, and "\n"
    // written as CR LF. The signal keys and the line ends are the caller's choice.
    if (!request.terminal_signals) modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    if (!request.line_feed_as_crlf) modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    tcsetattr(slave, TCSANOW, &modes);
  }

  std::array<int, 2> report{-1, -1};
  if (pipe2(report.data(), O_CLOEXEC) != 0) {
    const int error = errno;
    close(master);
    close(slave);
    return DosCodeForStartError(error);
  }
  // Everything the child needs is built before fork: it may not allocate after.
  const auto argv = Pointers(request.args);
  const auto envp = Pointers(request.environment);
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    StartChild(master, slave, report[1], request.path.c_str(), argv.data(), envp.data(),
               request.directory.c_str());
  }
  const int fork_error = errno;
  close(slave);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    close(master);
    return fork_error == EAGAIN || fork_error == ENOMEM ? kNotEnoughMemory
                                                        : DosCodeForStartError(fork_error);
  }
  StartFailure failure{};
  const bool failed = ReadAll(report[0], &failure, sizeof failure);
  close(report[0]);
  if (failed) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(master);
    if (failure.stage == 0)
      return failure.error == ENOENT ? 3 : DosCodeForStartError(failure.error);
    // The file was there a moment ago: a missing loader or interpreter means this
    // machine cannot run that kind of program.
    return failure.error == ENOENT ? kInvalidFormat : DosCodeForStartError(failure.error);
  }
  program.pid = pid;
  program.master = master;
  return 0;
}

}  // namespace pc
