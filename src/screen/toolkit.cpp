/*
 * Starts fonts, then the mouse, cleared hot zones and the dialogs.
 */
#include "screen/toolkit.h"

namespace korvane::screen {

void Toolkit::Start(bool mouse_disabled) {
  graphics.PrepareFonts(machine_);
  mouse.MouseInit(mouse_disabled);
  keys.ClearZones();
  dialogs.Startup();
}

}  // namespace korvane::screen
