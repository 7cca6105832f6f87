#pragma once
// A fresh shell on a fresh headless machine whose host plays a script: the
// toolkit's modules started as far as the screen needs them, the main screen
// drawn, and the mouse present. `on_wait` runs at every wait, before the
// script's next line, so a test can look at the screen or change state there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell.h"
#include "pc/cp437.h"
#include "pc/host/headless/headless_host.h"
#include "pc/host/script.h"
#include "support/process.h"

namespace korvane::test {

class HookedHost : public pc::HeadlessHost {
 public:
  explicit HookedHost(const std::string& script)
      : HeadlessHost(pc::ParseScript(script).lines, [](const std::string&) {}) {}
  void Wait(pc::WaitKind kind, std::optional<pc::Millis> until) override {
    ++waits;
    if (on_wait) on_wait();
    HeadlessHost::Wait(kind, until);
  }
  void TextDrawn(const pc::DrawnText& text) override {
    if (text.advance == 8) texts.push_back(pc::Cp437ToUtf8(text.text));
  }
  void Tone(unsigned hz) override { tones.push_back(hz); }
  std::function<void()> on_wait;
  int waits = 0;
  std::vector<std::string> texts;  // every text drawn, in order
  std::vector<unsigned> tones;
};

struct ScreenFixture {
  explicit ScreenFixture(const std::string& script, pc::MachineProfile profile = {})
      : host(script) {
    pc::DosSetup setup;
    setup.start_folder = dir.path();
    machine = std::make_unique<pc::Machine>(
        profile, pc::Clock(*pc::Clock::Parse("2026-03-01T10:00:00")), host, setup);
    shell = std::make_unique<Shell>(*machine, "korvane", std::vector<std::string>{});
    shell->buffer.Place = BufferPlace::kVideoMemory;
    shell->graphics.PrepareFonts(*machine);
    shell->graphics.InitGraphics(*machine);
    shell->graphics.DrawMainScreen(*machine);
    shell->mouse.MouseInit(false);
    shell->dialogs.Startup();
  }

  screen::KeyReader& keys() { return shell->keys; }
  screen::Dialogs& dialogs() { return shell->dialogs; }
  // The picture the display shows now, as palette indices.
  pc::Frame Screen() const { return machine->video().Render(); }

  TempDir dir;
  HookedHost host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Shell> shell;
};

}  // namespace korvane::test
