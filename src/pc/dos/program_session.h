#pragma once
// The processes of an outside program's terminal session: who belongs to it, and
// whether the program handles Ctrl-C itself. Linux keeps both in /proc.

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace pc {

// Every live process whose session is `session` (the program's own process id:
// it leads the session of its terminal). Processes that have ended and wait to be
// reaped are not counted.
std::vector<pid_t> SessionMembers(pid_t session);

// Sends `signo` to every live process of the session. Returns how many were
// signalled.
int SignalSession(pid_t session, int signo);

// Every live child of `parent`; with `ended_too`, also those that have ended and
// wait to be reaped.
std::vector<pid_t> ChildrenOf(pid_t parent, bool ended_too = false);

// Whether the text of /proc/PID/status says that the process catches `signo`
// (its bit in the "SigCgt:" mask).
bool StatusCatchesSignal(std::string_view status, int signo);

// Whether process `pid` catches `signo` now.
bool ProcessCatchesSignal(pid_t pid, int signo);

}  // namespace pc
