#pragma once
// Keys typed to an outside program: a BIOS key word becomes the bytes a terminal
// sends for that key, so programs on the pseudo-terminal read them as usual.

#include <cstdint>
#include <string>

namespace pc {

// The bytes for `key_word` (scan code high, character low): a character key gives
// its character (Backspace the terminal's erase character, DEL); cursor, editing
// and function keys give the usual escape sequences, with xterm's modifier
// parameter for Shift, Ctrl and Alt; Alt and a letter or digit gives Esc and the
// character. Keys a terminal has no sequence for give nothing.
std::string TerminalBytesForKey(std::uint16_t key_word);

// Ctrl-C (character 3) and Ctrl-Break (the key word 0): the keys that break a
// program rather than typing to it.
bool IsBreakKey(std::uint16_t key_word);

}  // namespace pc
