// The shell in a window, on a virtual display: what reaches the terminal it was
// started from, and how long a report of a failed run stays shown.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/process.h"

namespace korvane::test {
namespace {

constexpr const char* kVirtualServer = "/usr/bin/Xvfb";

// A virtual display of its own: the server picks a free display number and
// says which (-displayfd), so tests run side by side never race for one.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl(kVirtualServer, kVirtualServer, "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number, then a line end, once the server takes connections.
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
    close(fds[0]);
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  // ":N", empty when the server did not start.
  std::string Name() const { return number_.empty() ? std::string() : ":" + number_; }

 private:
  pid_t pid_ = -1;
  std::string number_;
};

// Runs the shell in a window with `script`; standard output and the status.
ProcessResult RunInWindow(const TempDir& dir, const std::string& script) {
  WriteFile(dir / "keys.txt", script);
  VirtualDisplay display;
  EXPECT_NE(display.Name(), "") << "the virtual display did not start";
  return RunProcess(BinPath("korvane"), {"--window", "--mute", "--keys", "keys.txt"}, dir.path(),
                    // The window's system libraries (D-Bus under SDL) keep memory to the
                    // end; the shell's own is checked by the headless runs.
                    {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=", "PATH=/usr/bin:/bin",
                     "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kVirtualServer, X_OK) != 0) GTEST_SKIP() << "no virtual display (xvfb)";
  }
  TempDir dir_;
};

TEST_F(Window, AFailureReportStaysShownUntilAKeyAndThenReachesTheTerminal) {
  WriteFile(dir_ / "KORVANE.CFG", "KV-02.50" + std::string(397, 'x'));
  const auto r = RunInWindow(dir_, "text screen.txt\nkey a\n");
  EXPECT_EQ(r.exit_code, 1) << r.err;
  // The window showed the report while it waited for the key.
  const auto rows = SplitLines(ReadFile(dir_ / "screen.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("Sorry. Can't run program.", 0), 0u) << rows[0];
  EXPECT_EQ(rows[2].rfind("Obsolete configuration file, use UPDATE utility", 0), 0u) << rows[2];
  // Only the report lands in the terminal, after the window is gone.
  EXPECT_EQ(r.out,
            "Sorry. Can't run program.\r\n\r\nObsolete configuration file, use UPDATE utility\r\n");
}

TEST_F(Window, ANormalRunWritesNothingToTheTerminal) {
  // Past the logo with a key; the DOS shell's banner and the new configuration's
  // line stay in the window.
  const auto r = RunInWindow(
      dir_, "key Esc\nkey d\nwait 300ms\nprogram-type exit\nprogram-key Enter\nclose\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(Window, WithoutASoundDeviceABeepIsSilentWithoutAWord) {
  if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has sound devices";
  // No scanner: its "not found" message box beeps.
  const std::string program = BinPathWithoutBridge("korvane", dir_ / "alone");
  WriteFile(dir_ / "keys.txt", "key Esc\nkey F1\nkey Enter\nclose\n");
  VirtualDisplay display;
  ASSERT_NE(display.Name(), "") << "the virtual display did not start";
  const auto r = RunProcess(
      program, {"--window", "--keys", "keys.txt", "--text-log", "drawn.txt"}, dir_.path(),
      {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=",
       "PULSE_SERVER=", "XDG_RUNTIME_DIR=" + (dir_ / "alone"), "ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(ReadFile(dir_ / "drawn.txt").find("not in the specified"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace korvane::test
