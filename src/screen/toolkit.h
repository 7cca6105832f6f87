#pragma once
// The screen toolkit: graphics, mouse, windows, saver, keys, dialogs and the
// logo, wired once, with the one start-up both the program and the tests use.
// The buffer place is chosen before Start(); the settings come from the caller.

#include "screen/buffer_place.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/logo.h"
#include "screen/mouse_unit.h"
#include "screen/screen_saver.h"
#include "screen/screen_settings.h"
#include "screen/windows.h"

namespace korvane::screen {

class Toolkit {
  pc::Machine& machine_;

 public:
  Toolkit(pc::Machine& machine, const ScreenSettings& settings)
      : machine_(machine),
        mouse(machine),
        windows(machine, graphics, buffer),
        saver(machine, graphics, mouse),
        keys(machine, graphics, mouse, windows, saver, settings),
        dialogs(machine, graphics, keys, settings),
        logo(machine, graphics) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Fonts and the graphics driver, the mouse (unless switched off), no hot
  // zones yet, and the dialogs' work buffers and button words.
  void Start(bool mouse_disabled);

  BufferPlaceState buffer;
  GraphicsScreen graphics;
  MouseUnit mouse;
  WindowStore windows;
  ScreenSaver saver;
  KeyReader keys;
  Dialogs dialogs;
  Logo logo;
};

}  // namespace korvane::screen
