#pragma once
// What the terminal description says the terminal can do. Kept apart because the
// terminal description header defines macros with everyday names.

namespace pc {

// Whether the terminal reports mouse events: it has the key capability for them,
// or it is xterm-like (most emulators are). Pre: ncurses has set up the terminal.
bool TerminalReportsMouse();

}  // namespace pc
