#pragma once
// A real terminal for the end-to-end tests: tmux runs a program, types to it and reads
// what the terminal shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

namespace korvane::test {

inline const std::vector<std::string> kTmuxEnv = {"LANG=C.UTF-8", "TMUX="};

// Printed once a program has ended, so a test knows the terminal's own screen is back.
inline constexpr const char* kEnded = "[program ended]";

inline bool HaveTmux() {
  return RunProcess("/usr/bin/env", {"tmux", "-V"}, "/").exit_code == 0;
}

// A tmux server of its own with one session running `command` in `dir`.
class Terminal {
 public:
  Terminal(const std::string& dir, int columns, int rows, const std::string& command)
      : socket_("korvane-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
    Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c", dir,
          command + "; echo '" + kEnded + "'; sleep 600"});
  }
  ~Terminal() { Tmux({"kill-server"}); }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "0"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }
  void Resize(int columns, int rows) {
    Tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  }
  std::vector<std::string> Screen() {
    return SplitLines(Tmux({"capture-pane", "-p", "-t", "0"}).out);
  }
  // The screen with its colours and attributes as escape sequences.
  std::string ScreenWithAttributes() { return Tmux({"capture-pane", "-p", "-e", "-t", "0"}).out; }
  std::string ScreenText() {
    std::string text;
    for (const std::string& row : Screen()) text += row + "\n";
    return text;
  }
  // The screen once it shows `text`; after 20 s without it, a failure.
  std::string WaitFor(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string screen = ScreenText();
    while (screen.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      screen = ScreenText();
    }
    if (screen.find(text) == std::string::npos)
      ADD_FAILURE() << "no \"" << text << "\" on\n" << screen;
    return screen;
  }
  // A tmux format (#{...}) of the pane.
  std::string Format(const std::string& format) {
    std::string value = Tmux({"display-message", "-p", "-t", "0", format}).out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // The process id of the program the shell in the pane runs.
  int ProgramPid() {
    const std::string shell = Tmux({"display-message", "-p", "-t", "0", "#{pane_pid}"}).out;
    std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                           std::to_string(std::stoi(shell)) + "/children");
    int pid = 0;
    children >> pid;
    return pid;
  }

 private:
  ProcessResult Tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return RunProcess("/usr/bin/env", args, "/", kTmuxEnv);
  }

  static inline int count_ = 0;
  std::string socket_;
};

}  // namespace korvane::test
