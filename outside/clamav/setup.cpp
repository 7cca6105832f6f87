/*
 * Finds ClamAV's programs along PATH and its signature folder, tells how new the newest signature
 * file is, and starts a helper program with its output on a pipe. FirstLineOf builds on
 * StartReading to read one line, such as a version string, and then reaps the child; the other
 * functions are independent lookups.
 */
#include "clamav/setup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace outside {
namespace {

// Matches by suffix alone, and the name must be longer than the suffix, so a file named just
// ".cvd" does not count.
bool IsSignatureFile(const std::string& name) {
  static constexpr const char* kKinds[] = {".cvd", ".cld", ".cud", ".ndb", ".hdb", ".hsb",
                                           ".ldb", ".mdb", ".msb", ".cdb", ".yar", ".yara"};
  for (const char* kind : kKinds) {
    const std::size_t n = std::strlen(kind);
    if (name.size() > n && name.compare(name.size() - n, n, kind) == 0) return true;
  }
  return false;
}

}  // namespace

// Takes the first candidate that access() reports as executable. An empty PATH entry, as in "a::b"
// or a trailing ":", stands for the current folder; the loop runs while start <= size, so a
// trailing colon still yields that last empty entry.
std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// An empty KORVANE_CLAMAV_DATABASE counts as unset.
std::string DatabaseFolder() {
  const char* folder = std::getenv("KORVANE_CLAMAV_DATABASE");
  return folder && *folder ? folder : "/var/lib/clamav";
}

std::optional<time_t> NewestSignatureFile(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<time_t> newest;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    const std::string name = entry->d_name;
    // stat follows links, so a link to a regular signature file counts with its target's time;
    // entries that cannot be stat'ed are skipped.
    if (!IsSignatureFile(name) || stat((folder + "/" + name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    if (!newest || info.st_mtime > *newest) newest = info.st_mtime;
  }
  closedir(dir);
  return newest;
}

pid_t StartReading(const std::vector<std::string>& argv, bool errors, int& output, int list,
                   const std::string& folder) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Only the duplicate on descriptor 1 reaches the child; both pipe ends carry O_CLOEXEC, so the
  // read end never leaks into it.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (errors) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (list >= 0) posix_spawn_file_actions_adddup2(&actions, list, kListDescriptor);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The bridge may ignore a broken pipe; the program it starts gets the usual default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // args[0] is used as the path itself, with no PATH search, and posix_spawn wants mutable char
  // pointers, so they are built over a copy.
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (auto& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The write end is closed in the parent whether or not the spawn worked; otherwise the read end
  // would never see end of file.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  // The caller owns the read end and must close it and reap the pid.
  output = out[0];
  return pid;
}

std::string FirstLineOf(const std::vector<std::string>& argv) {
  int out = -1;
  const pid_t pid = StartReading(argv, false, out);
  if (pid < 0) return {};
  std::string text;
  char buffer[4096];
  // Reads only until a newline has arrived; closing the pipe early may then end the child with
  // SIGPIPE, which StartReading reset to its default.
  for (ssize_t n;
       text.find('\n') == std::string::npos && (n = read(out, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  // With no newline the whole text is returned; "abc\ndef" gives "abc".
  return text.substr(0, text.find('\n'));
}

}  // namespace outside
