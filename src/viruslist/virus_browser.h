#pragma once
// The virus list browser: a scrolling window of virus names with a scroll bar.
// As a picker (anywhere but the Set Up menu's place) it only moves a cursor and
// hands back the record chosen with F10.

#include <cstdint>

#include "base/config.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"

namespace korvane {

// The Set Up menu opens the browser here, as the virus list editor.
inline constexpr int kVirusEditorX = 80;
inline constexpr int kVirusEditorY = 48;

class VirusBrowser {
 public:
  VirusBrowser(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::WindowStore& windows,
               screen::KeyReader& keys, screen::Dialogs& dialogs, Config& config)
      : machine_(machine),
        graphics_(graphics),
        windows_(windows),
        keys_(keys),
        dialogs_(dialogs),
        config_(config) {}

  // `number`: on entry the record to start on (brought into the list), on an F10
  // exit the record under the cursor; unchanged on Esc.
  void Browse(int x, int y, std::uint16_t& number);

 private:
  class Browser;

  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::WindowStore& windows_;
  screen::KeyReader& keys_;
  screen::Dialogs& dialogs_;
  Config& config_;
};

}  // namespace korvane
