/*
 * Runs a ClamAV scan over a list of files. It checks for clamscan and the signature database,
 * writes each file as a numbered link in a private work folder, and starts clamdscan when the
 * daemon answers and neither data files nor options were asked for, else clamscan. LineReader
 * reads the engine's output from a pipe, turning each line that names a link back into that file's
 * index for the answer callback, while RunAndRead prints a progress line every few seconds.
 * CatchBreak installs a SIGINT handler that only sets a flag; the reading loop then terminates the
 * engine, and BrokenOff reports the break.
 */
#include "clamav_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "clamav_names.h"

extern char** environ;

namespace outside {
namespace {

// Seconds between two "N of M files scanned" lines.
constexpr int kProgressSeconds = 3;

// Written only by the signal handler and read by the reading loop, hence volatile sig_atomic_t.
volatile sig_atomic_t break_seen = 0;

void NoteBreak(int) {
  break_seen = 1;
}
// Signatures more than this many whole days old draw a warning.
constexpr long kDatabaseDays = 7;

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

std::string DatabaseFolder() {
  const char* folder = std::getenv("KORVANE_CLAMAV_DATABASE");
  return folder && *folder ? folder : "/var/lib/clamav";
}

bool IsSignatureFile(const std::string& name) {
  static constexpr const char* kKinds[] = {".cvd", ".cld", ".cud", ".ndb", ".hdb", ".hsb",
                                           ".ldb", ".mdb", ".msb", ".cdb", ".yar", ".yara"};
  for (const char* kind : kKinds) {
    const std::size_t n = std::strlen(kind);
    if (name.size() > n && name.compare(name.size() - n, n, kind) == 0) return true;
  }
  return false;
}

// The time of the newest signature file in the folder; nothing when there is none.
std::optional<time_t> NewestSignatureFile(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<time_t> newest;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    const std::string name = entry->d_name;
    if (!IsSignatureFile(name) || stat((folder + "/" + name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    if (!newest || info.st_mtime > *newest) newest = info.st_mtime;
  }
  closedir(dir);
  return newest;
}

// The clamd socket named in its configuration, when it answers a ping.
bool DaemonAnswers() {
  // This default stays when clamd.conf is missing or names no LocalSocket; the last LocalSocket
  // line wins, taking everything after its 12-character prefix.
  std::string socket_path = "/run/clamav/clamd.ctl";
  std::ifstream config("/etc/clamav/clamd.conf");
  for (std::string line; std::getline(config, line);) {
    if (line.rfind("LocalSocket ", 0) == 0) socket_path = line.substr(12);
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating NUL must fit in sun_path.
  if (socket_path.size() >= sizeof address.sun_path) {
    close(fd);
    return false;
  }
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  bool answers = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write(fd, "zPING", 6) == 6) {
    pollfd wait_for{fd, POLLIN, 0};
    char reply[8] = {};
    // Waits at most one second, and the reply must begin with PONG.
    answers = poll(&wait_for, 1, 1000) == 1 && read(fd, reply, sizeof reply - 1) >= 4 &&
              std::strncmp(reply, "PONG", 4) == 0;
  }
  close(fd);
  return answers;
}

// A private folder for the list, the links and the engine's temporary files, in
// memory where there is such a place: the engine writes a temporary file for many
// of the files it scans.
std::optional<std::string> MakeWorkFolder() {
  // Tried in order: the runtime folder, /dev/shm, TMPDIR, /tmp; the first folder mkdtemp can make
  // (mode 0700) is used.
  std::vector<std::string> bases;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    bases.push_back(runtime);
  }
  bases.push_back("/dev/shm");
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.push_back(tmp);
  bases.push_back("/tmp");
  for (const auto& base : bases) {
    std::string pattern = base + "/korvane-clamav.XXXXXX";
    if (mkdtemp(pattern.data())) return pattern;
  }
  return std::nullopt;
}

class WorkFolder {
 public:
  explicit WorkFolder(std::string path) : path_(std::move(path)) {}
  // Removes the whole tree, ignoring errors, so the links, the list and the engine's temporary
  // files go on every return from ScanWithClamAV.
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Each file is handed to the engine as a link named by its number, so that every
// answer names a file by a name no file name can forge.
bool WriteList(const std::vector<std::string>& files, const std::string& work) {
  // Layout: f/ holds links 0 to n-1, tmp/ takes the engine's temporary files, and list names one
  // link per line.
  const std::string links = work + "/f";
  if (mkdir(links.c_str(), 0700) != 0 || mkdir((work + "/tmp").c_str(), 0700) != 0) return false;
  std::ofstream list(work + "/list", std::ios::binary);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string link = links + "/" + std::to_string(i);
    std::error_code error;
    // A relative symlink target would resolve against the link's folder, so each path is first
    // made absolute against the current folder.
    const std::string target = std::filesystem::absolute(files[i], error).string();
    if (error || symlink(target.c_str(), link.c_str()) != 0) return false;
    list << link << '\n';
  }
  // The flush result catches any write that failed along the way.
  return static_cast<bool>(list.flush());
}

class LineReader {
 public:
  LineReader(const std::string& work, std::size_t count, const EngineCalls& calls)
      : prefix_(work + "/f/"), count_(count), calls_(calls) {}

  // Keeps a partial line until the rest of it arrives in a later read.
  void Add(const char* bytes, std::size_t n) {
    pending_.append(bytes, n);
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      Line(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }
  // Handles a last line that has no newline.
  void Finish() {
    if (!pending_.empty()) Line(pending_);
    pending_.clear();
  }

 private:
  void Line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines that name no link are the engine's own messages, passed on as plain text; empty lines
    // are dropped.
    const auto at = line.find(prefix_);
    if (at == std::string::npos) {
      if (!line.empty()) calls_.say(PlainLine(line));
      return;
    }
    std::size_t digits = at + prefix_.size(), end = digits;
    while (end < line.size() && end - digits < 12 && line[end] >= '0' && line[end] <= '9') ++end;
    const std::size_t index =
        end > digits ? std::stoull(line.substr(digits, end - digits)) : count_;
    // With prefix "/w/f/", "/w/f/7: Sig FOUND" gives index 7 and answer "Sig FOUND"; "/w/f/7x:
    // ..." or an index at or past count_ is dropped.
    if (index >= count_ || line.compare(end, 2, ": ") != 0) return;
    // "WARNING: <link>: Can't access file" and the like carry the problem behind the name.
    calls_.answer(index, line.substr(end + 2));
  }

  std::string prefix_;
  std::size_t count_;
  const EngineCalls& calls_;
  std::string pending_;
};

// Returns the engine's exit status, or -1 when it could not start or did not exit normally, as
// when it was killed after a break. `answered` is shared by reference, so each progress line shows
// the current count.
int RunAndRead(const std::vector<std::string>& args, LineReader& reader, std::size_t total,
               const std::function<void(const std::string&)>& say, std::size_t& answered) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  // Errors go to the same pipe, so warnings that name a link are parsed as answers too.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return -1;
  }
  using Clock = std::chrono::steady_clock;
  auto next_progress = Clock::now() + std::chrono::seconds(kProgressSeconds);
  char buffer[65536];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next_progress - Clock::now());
    pollfd wait_for{pipe_fds[0], POLLIN, 0};
    // The timeout is the time until the next progress line, never negative; SIGINT cuts the poll
    // short because the handler has no SA_RESTART, so the flag is checked at once.
    const int ready = poll(&wait_for, 1, static_cast<int>(std::max<long>(0, left.count())));
    if (break_seen) {
      kill(pid, SIGTERM);
      break;
    }
    if (ready > 0) {
      const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
      // End of file or a read error ends the loop.
      if (n <= 0) break;
      reader.Add(buffer, static_cast<std::size_t>(n));
    }
    if (Clock::now() >= next_progress) {
      say(std::to_string(answered) + " of " + std::to_string(total) + " files scanned");
      next_progress = Clock::now() + std::chrono::seconds(kProgressSeconds);
    }
  }
  reader.Finish();
  close(pipe_fds[0]);
  int status = 0;
  // Retries waitpid after an interruption so the child is always reaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Installs the handler that only sets break_seen; without this call, a break cannot stop the
// engine.
void CatchBreak() {
  struct sigaction action {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);  // no SA_RESTART: the wait for ClamAV's output ends
}

bool BrokenOff() {
  return break_seen != 0;
}

// Returns the text before a trailing " FOUND", or empty when there is none or nothing precedes it;
// "X FOUND" gives "X".
std::string FoundSignature(const std::string& answer) {
  static constexpr std::string_view kFound = " FOUND";
  if (answer.size() <= kFound.size() ||
      answer.compare(answer.size() - kFound.size(), kFound.size(), kFound) != 0) {
    return {};
  }
  return answer.substr(0, answer.size() - kFound.size());
}

std::string ScanWithClamAV(const std::vector<std::string>& files, const EngineSetup& setup,
                           const EngineCalls& calls) {
  const auto scanner = FindProgram("clamscan");
  if (!scanner) return "clamscan was not found: install the clamav package.";
  const std::string database = DatabaseFolder();
  const auto newest = NewestSignatureFile(database);
  // Data files named by the user can stand in for an empty database folder.
  if (!newest && setup.data_files.empty()) {
    return "There is no signature database: run freshclam, or name a data file.";
  }
  if (newest) {
    // Whole days, rounded down: 8.9 days gives 8 and warns, 7.9 gives 7 and does not.
    const long days = static_cast<long>((time(nullptr) - *newest) / 86400);
    if (days > kDatabaseDays) {
      calls.say("Warning: the signature database is " + std::to_string(days) +
                " days old; run freshclam.");
    }
  }
  // Checked after the program and database checks, so an empty file list still reports a missing
  // clamscan or database.
  if (files.empty()) return {};

  const auto work_path = MakeWorkFolder();
  if (!work_path) return "No folder for the engine's temporary files can be made.";
  const WorkFolder work(*work_path);
  if (!WriteList(files, work.path())) return "The list of files for the engine cannot be written.";

  std::vector<std::string> args;
  const auto daemon_scanner = FindProgram("clamdscan");
  // The daemon arguments built here carry neither data files nor options, so the daemon is used
  // only when none were asked for.
  if (setup.data_files.empty() && setup.options.empty() && daemon_scanner && DaemonAnswers()) {
    calls.say("Scanning with the ClamAV daemon . . .");
    args = {*daemon_scanner, "--fdpass", "--stdout", "--no-summary",
            "--file-list=" + work.path() + "/list"};
  } else {
    calls.say("Loading the signatures . . .");
    // The files reach clamscan as links, so the links must be followed.
    args = {*scanner, "--stdout", "--no-summary", "--follow-file-symlinks=2",
            "--tempdir=" + work.path() + "/tmp"};
    // The database folder is named only when it holds signature files.
    if (newest) args.push_back("--database=" + database);
    for (const auto& file : setup.data_files) args.push_back("--database=" + file);
    args.insert(args.end(), setup.options.begin(), setup.options.end());
    args.push_back("--file-list=" + work.path() + "/list");
  }

  std::size_t answered = 0;
  // `seen` counts each index once toward answered, even when the engine prints several lines for
  // one file; every line still goes to calls.answer.
  std::vector<bool> seen(files.size());
  EngineCalls counted = calls;
  counted.answer = [&](std::size_t index, const std::string& answer) {
    if (!seen[index]) {
      seen[index] = true;
      ++answered;
    }
    calls.answer(index, answer);
  };
  LineReader reader(work.path(), files.size(), counted);
  const int status = RunAndRead(args, reader, files.size(), calls.say, answered);
  // A break returns no message; the caller learns of it from BrokenOff.
  if (break_seen) return {};
  if (status < 0) return "ClamAV could not be started.";
  // A status of 2 or more is a failure only when nothing was answered at all; otherwise the
  // per-file answers stand.
  if (status >= 2 && answered == 0) return "ClamAV stopped with an error; nothing was scanned.";
  return {};
}

}  // namespace outside
