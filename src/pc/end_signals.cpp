#include "pc/end_signals.h"

#include <signal.h>

namespace pc {
namespace {

volatile sig_atomic_t end_signal = 0;

void NoteEndSignal(int signal_number) {
  end_signal = signal_number;
}

}  // namespace

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = &NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns and sees the request.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool EndSignalArrived() {
  return end_signal != 0;
}

}  // namespace pc
