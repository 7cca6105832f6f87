#pragma once
// A fresh shell on a fresh headless machine whose host plays a script: the
// screen toolkit started as the shell starts it, the main screen drawn, and the
// mouse present; for tests of what the shell wires together.

#include <memory>
#include <string>
#include <vector>

#include "core/shell.h"
#include "support/hooked_host.h"
#include "support/process.h"

namespace korvane::test {

struct ShellFixture {
  explicit ShellFixture(const std::string& script, pc::MachineProfile profile = {}) : host(script) {
    pc::DosSetup setup;
    setup.start_folder = dir.path();
    machine = std::make_unique<pc::Machine>(
        profile, pc::Clock(*pc::Clock::Parse("2026-03-01T10:00:00")), host, setup);
    shell = std::make_unique<Shell>(*machine, "korvane", std::vector<std::string>{});
    screen::Toolkit& toolkit = shell->toolkit;
    toolkit.buffer.Place = BufferPlace::kVideoMemory;
    toolkit.Start(false);
    toolkit.graphics.InitGraphics(*machine);
    toolkit.graphics.DrawMainScreen(*machine);
  }

  screen::KeyReader& keys() { return shell->toolkit.keys; }
  screen::Dialogs& dialogs() { return shell->toolkit.dialogs; }
  // The picture the display shows now, as palette indices.
  pc::Frame Screen() const { return machine->video().Render(); }

  TempDir dir;
  HookedHost host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Shell> shell;
};

}  // namespace korvane::test
