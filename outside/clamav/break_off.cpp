#include "clamav/break_off.h"

#include <signal.h>

#include <initializer_list>

namespace outside {
namespace {

volatile sig_atomic_t break_seen = 0;

void NoteBreak(int) {
  break_seen = 1;
}

}  // namespace

void CatchBreak() {
  struct sigaction action {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for ClamAV's output or a server's answer ends.
  for (const int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
    sigaction(signal_number, &action, nullptr);
  }
}

bool BrokenOff() {
  return break_seen != 0;
}

}  // namespace outside
