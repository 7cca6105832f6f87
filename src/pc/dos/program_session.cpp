/*
 * Reads /proc text and folder listings only through ProcFiles, whose virtual Read and List every
 * function here calls, so a substitute object sees each path a run opens. OwnChildren gathers
 * child pids from each thread's children file, StartTime takes a child's start tick from its stat
 * file, and StatusCatchesSignal tests one signal's bit in the SigCgt hex mask, which
 * ProcessCatchesSignal applies to a child's status file. No state is kept beyond the ProcFiles
 * passed in.
 */
#include "pc/dos/program_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace pc {

// Reads in 4096-byte chunks until end of file, retrying reads a signal interrupts; a read error
// after some data discards that data and gives nullopt.
std::optional<std::string> ProcFiles::Read(const std::string& path) const {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      close(fd);
      if (n < 0) return std::nullopt;
      return text;
    }
  }
}

std::optional<std::vector<std::string>> ProcFiles::List(const std::string& folder) const {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    // Every name starting with a dot is skipped, so "." and ".." are never listed.
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

const ProcFiles& SystemProcFiles() {
  // One shared instance, built on first use.
  static const ProcFiles files;
  return files;
}

std::optional<std::vector<pid_t>> OwnChildren(const ProcFiles& files) {
  const auto threads = files.List("/proc/self/task");
  if (!threads) return std::nullopt;
  const std::string self = std::to_string(getpid());
  std::vector<pid_t> children;
  bool listed = false;
  for (const std::string& thread : *threads) {
    const auto list = files.Read("/proc/self/task/" + thread + "/children");
    // A thread may end between the folder and its list; the main thread cannot,
    // so its list alone tells whether the kernel keeps them.
    if (!list) {
      if (thread == self) return std::nullopt;
      continue;
    }
    // Becomes true only once the main thread's list, the task named by the pid, has been read.
    listed = listed || thread == self;
    std::istringstream words(*list);
    // Takes numbers until the first thing that is not one.
    for (long pid = 0; words >> pid;) children.push_back(static_cast<pid_t>(pid));
  }
  if (!listed) return std::nullopt;
  return children;
}

std::optional<unsigned long long> StartTime(const ProcFiles& files, pid_t child) {
  const auto stat = files.Read("/proc/" + std::to_string(child) + "/stat");
  if (!stat) return std::nullopt;
  // The command name in parentheses may itself hold blanks and parentheses; the
  // start time is the 20th field after it.
  const auto close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(close + 1));
  std::string field;
  // Fields after ')' start at field 3; skipping 19 (fields 3 to 21) leaves field 22, the start
  // time, to read next.
  for (int i = 0; i < 19 && fields >> field; ++i) {
  }
  unsigned long long start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

bool StatusCatchesSignal(std::string_view status, int signo) {
  constexpr std::string_view kKey = "SigCgt:";
  const auto at = status.find(kKey);
  // Signal n is bit n-1 of the 64-bit mask; for example SIGINT (2) is bit 1, value 0x2.
  if (at == std::string_view::npos || signo < 1 || signo > 64) return false;
  // strtoull skips the tab after the key and stops at the line end, so a 16-digit mask is read
  // whole.
  const std::string mask(status.substr(at + kKey.size(), 40));
  const std::uint64_t bits = std::strtoull(mask.c_str(), nullptr, 16);
  return (bits >> (signo - 1)) & 1U;
}

bool ProcessCatchesSignal(const ProcFiles& files, pid_t program, int signo) {
  const auto status = files.Read("/proc/" + std::to_string(program) + "/status");
  // A status file that cannot be read counts as not catching the signal.
  return status && StatusCatchesSignal(*status, signo);
}

}  // namespace pc
