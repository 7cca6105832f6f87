#pragma once
// Puts a terminal back as it was found when the program ends from a signal
// handler (a crash, an end signal no loop took up): its modes, the normal
// screen, the cursor, mouse reporting off. The terminal host's own end does this
// through ncurses; this is the async-signal-safe way for when that cannot run.

namespace pc {

// Before the host changes the terminal on `fd`: its modes as found.
void KeepTerminalModes(int fd);
// Once the host changed it: `restore` holds the bytes that undo its screen
// changes (cut to 255 bytes). From now on RescueTerminal puts it back.
void ArmTerminalRescue(const char* restore);
// The host put the terminal back itself: nothing left to rescue.
void ForgetTerminalRescue();
// Async-signal-safe: writes the bytes and sets the modes back, once.
void RescueTerminal();

}  // namespace pc
