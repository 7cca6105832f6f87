// The shell in a window, on a virtual display: what reaches the terminal it was
// started from, and how long a report of a failed run stays shown.

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/process.h"

namespace korvane::test {
namespace {

constexpr const char* kVirtualDisplay = "/usr/bin/xvfb-run";

// Runs the shell in a window with `script`; standard output and the status.
ProcessResult RunInWindow(const TempDir& dir, const std::string& script) {
  WriteFile(dir / "keys.txt", script);
  return RunProcess(kVirtualDisplay,
                    {"-a", BinPath("korvane"), "--window", "--mute", "--keys", "keys.txt"},
                    dir.path(),
                    // The window's system libraries (D-Bus under SDL) keep memory to the
                    // end; the shell's own is checked by the headless runs.
                    {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kVirtualDisplay, X_OK) != 0) GTEST_SKIP() << "no virtual display (xvfb)";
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
  const auto r = RunProcess(
      kVirtualDisplay, {"-a", program, "--window", "--keys", "keys.txt", "--text-log", "drawn.txt"},
      dir_.path(),
      {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=", "PULSE_SERVER=",
       "XDG_RUNTIME_DIR=" + (dir_ / "alone"), "ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(ReadFile(dir_ / "drawn.txt").find("not in the specified"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace korvane::test
