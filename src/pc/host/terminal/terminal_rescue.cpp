/*
 * Keeps the terminal's modes and a copy of the restore bytes in file-scope storage, so a signal
 * handler needs no allocation to undo the host's changes; ArmTerminalRescue does nothing unless
 * KeepTerminalModes first read the modes.
 */
#include "pc/host/terminal/terminal_rescue.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

struct termios kept_modes {};
int kept_fd = -1;
char restore_bytes[256];
std::size_t restore_length = 0;
volatile sig_atomic_t armed = 0;

}  // namespace

void KeepTerminalModes(int fd) {
  armed = 0;
  kept_fd = tcgetattr(fd, &kept_modes) == 0 ? fd : -1;
}

void ArmTerminalRescue(const char* restore) {
  if (kept_fd < 0) return;
  restore_length = std::min(std::strlen(restore), sizeof restore_bytes - 1);
  std::memcpy(restore_bytes, restore, restore_length);
  armed = 1;
}

void ForgetTerminalRescue() {
  armed = 0;
}

void RescueTerminal() {
  if (!armed) return;
  // Cleared before writing, so a second signal during the rescue cannot write the bytes twice.
  armed = 0;
  for (std::size_t done = 0; done < restore_length;) {
    const ssize_t n = write(STDOUT_FILENO, restore_bytes + done, restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(kept_fd, TCSANOW, &kept_modes);
}

}  // namespace pc
