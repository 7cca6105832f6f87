#pragma once
// The signals by which the system asks a program to end (SIGTERM: a service
// stop or a shutdown; SIGHUP: the terminal or the session went away). Once one
// arrived, the host reports a close request that cannot be withdrawn: the
// program ends through its exit steps, ending a running outside program first,
// and asks the user nothing on the way. A request no loop looks at within a
// second, and a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), end the
// program from the signal handler, after the rescue step (the host's, putting the
// terminal back) has run.

namespace pc {

// Installs the handlers; the signals' earlier handling is replaced (a crash
// signal's earlier handler still runs after the rescue step).
void CatchEndSignals();
// One of them arrived. Asking counts as taking the request up: the program is on
// its way to its end, so the one-second limit no longer applies.
bool EndSignalArrived();

// The step that leaves the host's devices usable when the program ends from a
// signal handler; it may call only async-signal-safe functions. nullptr: none.
using RescueStep = void (*)();
void SetRescueStep(RescueStep step);

}  // namespace pc
