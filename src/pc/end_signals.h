#pragma once
// The signals by which the system asks a program to end (SIGTERM: a service
// stop or a shutdown; SIGHUP: the terminal or the session went away). Once one
// arrived, the host reports a close request that cannot be withdrawn: the
// program ends through its exit steps, ending a running outside program first,
// and asks the user nothing on the way.

namespace pc {

// Installs the handlers; the signals' earlier handling is replaced.
void CatchEndSignals();
// One of them arrived.
bool EndSignalArrived();

}  // namespace pc
