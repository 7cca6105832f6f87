#pragma once
// The screen toolkit on a fresh headless machine whose host plays a script:
// started as the program starts it, the main screen drawn, and the mouse
// present. The settings are plain values a test may change.

#include <memory>
#include <string>

#include "base/config_record.h"
#include "pc/machine.h"
#include "screen/screen_settings.h"
#include "screen/toolkit.h"
#include "support/hooked_host.h"
#include "support/process.h"

namespace korvane::test {

// The settings as a configuration fresh from its defaults would give them.
struct PlainSettings : screen::ScreenSettings {
  std::uint16_t SaverDelay() const override { return saver_delay; }
  bool ConfigChanged() const override { return changed; }
  bool OptionsLocked() const override { return record.OptionsLocked; }
  char QuickKeyDrive(int k) const override {
    return record.QuickKeyDrives[static_cast<std::size_t>(k - 1)];
  }
  std::string Drives() const override {
    return record.LocalDrives.str() + record.NetworkDrives.str();
  }

  std::uint16_t saver_delay = 0;
  bool changed = false;
  ConfigRecord record = DefaultConfigRecord();
};

struct ScreenFixture {
  explicit ScreenFixture(const std::string& script, pc::MachineProfile profile = {})
      : host(script), machine(MakeMachine(profile)) {
    toolkit.buffer.Place = BufferPlace::kVideoMemory;
    toolkit.Start(false);
    graphics.InitGraphics(*machine);
    graphics.DrawMainScreen(*machine);
  }

  // The picture the display shows now, as palette indices.
  pc::Frame Screen() const { return machine->video().Render(); }

  TempDir dir;
  HookedHost host;
  std::unique_ptr<pc::Machine> machine;
  PlainSettings settings;
  screen::Toolkit toolkit{*machine, settings};
  BufferPlaceState& buffer = toolkit.buffer;
  screen::GraphicsScreen& graphics = toolkit.graphics;
  screen::MouseUnit& mouse = toolkit.mouse;
  screen::WindowStore& windows = toolkit.windows;
  screen::ScreenSaver& saver = toolkit.saver;
  screen::KeyReader& keys = toolkit.keys;
  screen::Dialogs& dialogs = toolkit.dialogs;

 private:
  std::unique_ptr<pc::Machine> MakeMachine(const pc::MachineProfile& profile) {
    pc::DosSetup setup;
    setup.start_folder = dir.path();
    return std::make_unique<pc::Machine>(
        profile, pc::Clock(*pc::Clock::Parse("2026-03-01T10:00:00")), host, setup);
  }
};

}  // namespace korvane::test
