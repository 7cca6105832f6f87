/*
 * Turns SDL key presses into PC key words and BIOS shift-state bits. Named keys give a word under
 * any modifiers. Other keys give a word only with Ctrl or Alt, since their plain and shifted
 * characters come through text input. Letters then follow the layout's keycode, and the remaining
 * keys follow their position on a US keyboard.
 */
#include "pc/host/sdl/sdl_keys.h"

#include "pc/host/us_keyboard.h"
#include "pc/input/keyboard.h"

namespace pc {
namespace {

// Keys without a character, by position.
std::optional<std::uint8_t> NamedKeyMake(SDL_Scancode sc, bool num_lock) {
  namespace mc = make_code;
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return mc::kEsc;
    // Both Return scancodes and keypad Enter give the same make code, whatever Num Lock says.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return mc::kEnter;
    case SDL_SCANCODE_BACKSPACE:
      return mc::kBackspace;
    case SDL_SCANCODE_TAB:
      return mc::kTab;
    case SDL_SCANCODE_HOME:
      return mc::kHome;
    case SDL_SCANCODE_UP:
      return mc::kUp;
    case SDL_SCANCODE_PAGEUP:
      return mc::kPgUp;
    case SDL_SCANCODE_LEFT:
      return mc::kLeft;
    case SDL_SCANCODE_RIGHT:
      return mc::kRight;
    case SDL_SCANCODE_END:
      return mc::kEnd;
    case SDL_SCANCODE_DOWN:
      return mc::kDown;
    case SDL_SCANCODE_PAGEDOWN:
      return mc::kPgDn;
    case SDL_SCANCODE_INSERT:
      return mc::kIns;
    case SDL_SCANCODE_DELETE:
      return mc::kDel;
    case SDL_SCANCODE_F11:
      return mc::kF11;
    case SDL_SCANCODE_F12:
      return mc::kF12;
    default:
      break;
  }
  // F1 to F10 are consecutive SDL scancodes and are taken as consecutive from kF1, so F3 gives kF1
  // + 2; F11 and F12 are matched above.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    return static_cast<std::uint8_t>(mc::kF1 + (sc - SDL_SCANCODE_F1));
  }
  // The numeric pad moves the cursor while Num Lock is off; with it on, its digits
  // arrive as text.
  if (!num_lock) {
    // Keypad 5 has no case here, so it gives nullopt with Num Lock on or off.
    switch (sc) {
      case SDL_SCANCODE_KP_7:
        return mc::kHome;
      case SDL_SCANCODE_KP_8:
        return mc::kUp;
      case SDL_SCANCODE_KP_9:
        return mc::kPgUp;
      case SDL_SCANCODE_KP_4:
        return mc::kLeft;
      case SDL_SCANCODE_KP_6:
        return mc::kRight;
      case SDL_SCANCODE_KP_1:
        return mc::kEnd;
      case SDL_SCANCODE_KP_2:
        return mc::kDown;
      case SDL_SCANCODE_KP_3:
        return mc::kPgDn;
      case SDL_SCANCODE_KP_0:
        return mc::kIns;
      case SDL_SCANCODE_KP_PERIOD:
        return mc::kDel;
      default:
        break;
    }
  }
  return std::nullopt;
}

// Character keys by position on the US keyboard (for Ctrl and Alt combinations
// of keys that are not letters).
std::optional<std::uint8_t> PositionMake(SDL_Scancode sc) {
  // SDL_SCANCODE_A to Z are consecutive, so the Q position gives KeyOfChar('q').
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return KeyOfChar(static_cast<char>('a' + (sc - SDL_SCANCODE_A)))->make;
  }
  // SDL orders the digit row 1 to 9 then 0, so 1 gives 0x02 and 0 gives 0x0B.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    return static_cast<std::uint8_t>(0x02 + (sc - SDL_SCANCODE_1));
  }
  switch (sc) {
    case SDL_SCANCODE_SPACE:
      return 0x39;
    case SDL_SCANCODE_MINUS:
      return 0x0C;
    case SDL_SCANCODE_EQUALS:
      return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 0x2B;
    case SDL_SCANCODE_SEMICOLON:
      return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
      return 0x28;
    case SDL_SCANCODE_GRAVE:
      return 0x29;
    case SDL_SCANCODE_COMMA:
      return 0x33;
    case SDL_SCANCODE_PERIOD:
      return 0x34;
    case SDL_SCANCODE_SLASH:
      return 0x35;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint16_t> KeyWordOfSdlKey(SDL_Scancode scancode, SDL_Keycode sym,
                                             std::uint16_t mod) {
  KeyModifiers mods;
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  // AltGr types characters on many layouts; it is not the PC's Alt.
  mods.alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
  // Named keys return here with the modifiers, Shift included, passed on to PcKeyWord; keypad keys
  // count as named only while Num Lock is off.
  if (const auto make = NamedKeyMake(scancode, (mod & KMOD_NUM) != 0)) {
    return PcKeyWord(*make, mods);
  }
  // Plain and Shift-only presses of character keys give nothing, as their characters arrive
  // through text input.
  if (!mods.ctrl && !mods.alt) return std::nullopt;
  // Letters follow the layout, as the PC's keyboard driver translates them; the
  // other keys their position.
  std::optional<std::uint8_t> make;
  // On a layout whose key at the US Q position types a, Ctrl with that key gives the word for
  // Ctrl-A.
  if (sym >= 'a' && sym <= 'z') {
    make = KeyOfChar(static_cast<char>(sym))->make;
  } else {
    make = PositionMake(scancode);
  }
  // Keys with no US position give nothing, such as keypad digits pressed with Ctrl while Num Lock
  // is on.
  if (!make) return std::nullopt;
  return PcKeyWord(*make, mods);
}

bool IsCtrlBreak(SDL_Scancode scancode, std::uint16_t mod) {
  // Either Ctrl key counts, since KMOD_CTRL covers both, and Cancel is accepted as well as Pause.
  return (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_CANCEL) &&
         (mod & KMOD_CTRL) != 0;
}

std::uint8_t ShiftStateOfSdlMods(std::uint16_t mod) {
  std::uint8_t state = 0;
  // Left and right Shift keep separate bits, while Ctrl and Alt merge both sides; Alt here is not
  // checked against KMOD_MODE, unlike in KeyWordOfSdlKey.
  if (mod & KMOD_RSHIFT) state |= kShiftRight;
  if (mod & KMOD_LSHIFT) state |= kShiftLeft;
  if (mod & KMOD_CTRL) state |= kShiftCtrl;
  if (mod & KMOD_ALT) state |= kShiftAlt;
  if (mod & KMOD_NUM) state |= kShiftNumLock;
  if (mod & KMOD_CAPS) state |= kShiftCapsLock;
  return state;
}

}  // namespace pc
