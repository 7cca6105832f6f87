#pragma once
// SDL key events as a US PC keyboard's key words. Typed characters come from SDL's
// text input (so other layouts type what their keys show); key presses give the
// keys without a character and every combination with Ctrl or Alt.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace pc {

// The key word of a key press, or nullopt when the press types a character that
// text input delivers, or gives no key word at all.
std::optional<std::uint16_t> KeyWordOfSdlKey(SDL_Scancode scancode, SDL_Keycode sym,
                                             std::uint16_t mod);

// Ctrl-Break: Ctrl with Pause (Break). The BIOS puts a zero word in the buffer.
bool IsCtrlBreak(SDL_Scancode scancode, std::uint16_t mod);

// The BIOS shift-state byte for SDL's modifier state.
std::uint8_t ShiftStateOfSdlMods(std::uint16_t mod);

}  // namespace pc
