/*
 * Adapts a Config to the toolkit's ScreenSettings by reading the referenced Config on every call,
 * so later changes show through. The Config must outlive this object.
 */
#pragma once
// The screen toolkit's settings, read from the configuration as it is now.

#include "base/config.h"
#include "screen/screen_settings.h"

namespace korvane {

class ConfigSettings : public screen::ScreenSettings {
 public:
  explicit ConfigSettings(const Config& config) : config_(config) {}

  std::uint16_t SaverDelay() const override { return config_.SaverDelay; }
  bool ConfigChanged() const override { return config_.ConfigChanged; }
  bool OptionsLocked() const override { return config_.Record.OptionsLocked; }
  char QuickKeyDrive(int k) const override {
    // k counts from 1, so k - 1 indexes the drive array.
    return config_.Record.QuickKeyDrives[static_cast<std::size_t>(k - 1)];
  }
  std::string Drives() const override {
    return config_.Record.LocalDrives.str() + config_.Record.NetworkDrives.str();
  }

 private:
  const Config& config_;
};

}  // namespace korvane
