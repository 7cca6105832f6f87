#include "pc/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>

namespace pc {
namespace {

volatile sig_atomic_t end_signal = 0;
volatile sig_atomic_t taken_up = 0;
// Written before the handlers can run it, read only by them.
RescueStep volatile rescue_step = nullptr;
volatile sig_atomic_t rescued = 0;

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction earlier_crash_actions[sizeof kCrashSignals / sizeof kCrashSignals[0]];

void Rescue() {
  if (rescued) return;  // a crash inside the step itself
  rescued = 1;
  if (const RescueStep step = rescue_step) step();
}

void NoteEndSignal(int signal_number) {
  const bool first = end_signal == 0;
  end_signal = signal_number;
  // A loop that never looks at the request must not keep the program (and a
  // raw terminal) for ever.
  if (first) alarm(1);
}

// The second after an end signal is over.
void EndIfNotTakenUp(int) {
  if (taken_up || end_signal == 0) return;
  Rescue();
  const int signal_number = end_signal;
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  _exit(128 + signal_number);
}

void EndAfterCrash(int signal_number) {
  Rescue();
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
    if (kCrashSignals[i] == signal_number)
      sigaction(signal_number, &earlier_crash_actions[i], nullptr);
  }
  // The earlier handling (the default: a core dump; a sanitizer's report) runs now.
  raise(signal_number);
}

}  // namespace

void CatchEndSignals() {
  static bool installed = false;
  // Once: the earlier handlers kept for a crash must not be these.
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = &NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns and sees the request.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  action.sa_handler = &EndIfNotTakenUp;
  sigaction(SIGALRM, &action, nullptr);
  action.sa_handler = &EndAfterCrash;
  action.sa_flags = SA_NODEFER;
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
    sigaction(kCrashSignals[i], &action, &earlier_crash_actions[i]);
  }
}

bool EndSignalArrived() {
  if (end_signal == 0) return false;
  if (!taken_up) {
    taken_up = 1;
    alarm(0);
  }
  return true;
}

void SetRescueStep(RescueStep step) {
  rescue_step = step;
}

}  // namespace pc
