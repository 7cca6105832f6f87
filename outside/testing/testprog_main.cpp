// korvane-testprog: the outside program of the tests, installed under the names
// SCAN.EXE, NETSCAN.EXE and CLEAN.EXE. It records its arguments, prints a fixture
// byte for byte, writes a fixture report, and on request waits for keys, handles
// Ctrl-C or sleeps. Every setting is an environment variable; outside/README.md
// lists them.

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/tail.h"

namespace outside {
namespace {

// The program's own name, as it was started ("SCAN.EXE").
std::string BaseName(const char* path) {
  const std::string text = path;
  return text.substr(text.rfind('/') + 1);
}

// "SCAN.EXE" gives "SCAN": the suffix of the settings meant for that name only.
std::string SettingSuffix(const std::string& name) {
  std::string stem = name.substr(0, name.find('.'));
  for (char& c : stem) {
    c = std::isalnum(static_cast<unsigned char>(c))
            ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
            : '_';
  }
  return stem;
}

class Settings {
 public:
  Settings(std::string suffix, long run) : suffix_(std::move(suffix)), run_(run) {}
  // KORVANE_TESTPROG_<KEY>_<NAME>_<RUN> (when runs are counted), then
  // KORVANE_TESTPROG_<KEY>_<NAME>, then KORVANE_TESTPROG_<KEY>.
  std::string Get(const std::string& key) const {
    const std::string base = "KORVANE_TESTPROG_" + key;
    if (run_ > 0) {
      const std::string name = base + "_" + suffix_ + "_" + std::to_string(run_);
      if (const char* v = std::getenv(name.c_str())) return v;
    }
    if (const char* v = std::getenv((base + "_" + suffix_).c_str())) return v;
    if (const char* v = std::getenv(base.c_str())) return v;
    return {};
  }
  long Number(const std::string& key) const { return std::strtol(Get(key).c_str(), nullptr, 10); }

 private:
  std::string suffix_;
  long run_;
};

// Appends this run's line to the log and returns how many runs of `name` the log
// holds now (this one included); 0 without a log.
long LogRun(const std::string& name, const std::vector<std::string>& args) {
  const char* log = std::getenv("KORVANE_TESTPROG_LOG");
  if (!log) return 0;
  std::string line = name;
  for (const auto& a : args) line += "|" + a;
  if (std::FILE* f = std::fopen(log, "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
  std::ifstream in(log, std::ios::binary);
  long runs = 0;
  for (std::string logged; std::getline(in, logged);) {
    if (logged.substr(0, logged.find('|')) == name) ++runs;
  }
  return runs;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The terminal's modes as found, put back at every end, and as changed.
struct Terminal {
  bool saved = false;
  termios found{};
  termios now{};
};
Terminal g_terminal;  // also read by the signal handler
const char* g_line_end = "\r\n";

void RestoreTerminal() {
  if (!g_terminal.saved) return;
  tcsetattr(STDOUT_FILENO, TCSANOW, &g_terminal.found);
}

void OnInterrupt(int) {
  // As a DOS program that handles Ctrl-C itself: say so and end.
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "^C", 2);
  n = write(STDOUT_FILENO, g_line_end, std::char_traits<char>::length(g_line_end));
  RestoreTerminal();
  _exit(0);
}

// Keys in a visible form: printable characters as they are, others as <1B>.
std::string Visible(const std::string& bytes) {
  std::string text;
  char hex[8];
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      text.push_back(static_cast<char>(c));
    } else {
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      text += hex;
    }
  }
  return text;
}

// One key: a byte, or a whole escape sequence (Esc, then "[" or "O" and the bytes
// up to a final letter or "~", or Esc and one character for an Alt key).
std::string ReadKey() {
  std::string key;
  const auto next = [&key](int wait_ms) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    char c = 0;
    if (wait_ms >= 0 && poll(&fd, 1, wait_ms) <= 0) return false;
    for (;;) {
      const ssize_t n = read(STDIN_FILENO, &c, 1);
      if (n == 1) break;
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    key.push_back(c);
    return true;
  };
  if (!next(-1) || key[0] != '\x1b' || !next(30)) return key;
  if (key[1] != '[' && key[1] != 'O') return key;
  while (next(30)) {
    const char last = key.back();
    if ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') || last == '~') break;
  }
  return key;
}

void SleepMs(long ms) {
  timespec left{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// A process that stays behind: a session of its own, deaf to TERM and HUP, its
// process id appended to `pids`; it starts the next of `depth` such sessions
// and, the last one, says so through `ready`. It never returns.
[[noreturn]] void StayBehind(int depth, const std::string& pids, int ready) {
  setsid();
  signal(SIGTERM, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  if (std::FILE* f = std::fopen(pids.c_str(), "ab")) {
    std::fprintf(f, "%ld\n", static_cast<long>(getpid()));
    std::fclose(f);
  }
  if (depth > 1) {
    const pid_t next = fork();
    if (next == 0) StayBehind(depth - 1, pids, ready);
    if (next < 0) depth = 1;  // the program waits no longer for the rest
  }
  if (depth == 1) {
    [[maybe_unused]] const ssize_t n = write(ready, "!", 1);
  }
  close(ready);
  for (;;) pause();
}

// Leaves `depth` nested sessions behind and returns once the last has started.
void LeaveSessions(int depth, const std::string& pids) {
  int ready[2];
  if (depth <= 0 || pipe(ready) != 0) return;
  if (fork() == 0) {
    close(ready[0]);
    StayBehind(depth, pids, ready[1]);
  }
  close(ready[1]);
  char c = 0;
  while (read(ready[0], &c, 1) < 0 && errno == EINTR) {
  }
  close(ready[0]);
}

int Run(int argc, char** argv) {
  const std::string name = BaseName(argv[0]);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Settings settings(SettingSuffix(name), LogRun(name, args));

  if (settings.Get("NOHUP") == "1") signal(SIGHUP, SIG_IGN);
  const bool tty = isatty(STDOUT_FILENO) && isatty(STDIN_FILENO);
  // Standard input and output are the one terminal the shell gave the program.
  if (tty && tcgetattr(STDOUT_FILENO, &g_terminal.found) == 0) {
    g_terminal.saved = true;
    g_terminal.now = g_terminal.found;
    if (settings.Get("COOKED") == "1") {
      g_line_end = "\n";
    } else {
      // Every byte of the fixture reaches the shell as it is: no CR before LF.
      g_terminal.now.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      tcsetattr(STDOUT_FILENO, TCSANOW, &g_terminal.now);
    }
  } else {
    g_line_end = "\n";
  }
  if (settings.Get("BREAK") == "1") {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
  }

  // Keys are read one by one, unechoed, from before the fixture is printed on: a
  // test that has seen the fixture's text may type.
  const long keys = settings.Number("KEY");
  if (keys > 0 && g_terminal.saved) {
    g_terminal.now.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    g_terminal.now.c_cc[VMIN] = 1;
    g_terminal.now.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.now);
  }

  if (const std::string output = settings.Get("OUTPUT"); !output.empty()) {
    std::string bytes;
    if (!ReadWhole(output, bytes)) {
      std::fprintf(stderr, "korvane-testprog: cannot read %s%s", output.c_str(), g_line_end);
    }
    WriteAll(STDOUT_FILENO, bytes);
  }

  const CommandTail tail = ParseCommandTail(args);
  if (const auto report = tail.Value("REPORT")) {
    std::string bytes = name + " report" + "\r\n";
    if (const std::string fixture = settings.Get("REPORT"); !fixture.empty()) {
      ReadWhole(fixture, bytes);
    }
    const auto host = DriveMap::FromEnvironment().ToHost(*report);
    if (std::FILE* f = host ? std::fopen(host->c_str(), "wb") : nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }

  for (long i = 0; i < keys; ++i) {
    const std::string key = ReadKey();
    if (key.empty()) break;
    WriteAll(STDOUT_FILENO, "KEY " + Visible(key) + g_line_end);
  }
  LeaveSessions(static_cast<int>(settings.Number("SESSIONS")), settings.Get("PIDS"));
  if (const long ms = settings.Number("SLEEP"); ms > 0) SleepMs(ms);
  if (settings.Get("BREAK") == "1" && keys <= 0 && settings.Number("SLEEP") <= 0) pause();

  RestoreTerminal();
  return static_cast<int>(settings.Number("EXIT"));
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) {
  return outside::Run(argc, argv);
}
