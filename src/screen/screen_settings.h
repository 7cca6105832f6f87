#pragma once
// What the screen toolkit reads of the settings: the idle time of the screen
// saver, the status marks and the drives. The shell answers from its
// configuration; a test answers from plain values.

#include <cstdint>
#include <string>

namespace korvane::screen {

class ScreenSettings {
 public:
  virtual ~ScreenSettings() = default;
  // Minutes without input before the screen saver starts; 0: never.
  virtual std::uint16_t SaverDelay() const = 0;
  // The status marks: unsaved changes, locked options.
  virtual bool ConfigChanged() const = 0;
  virtual bool OptionsLocked() const = 0;
  // The drive of quick key Fk, k from 1 to 4.
  virtual char QuickKeyDrive(int k) const = 0;
  // The drives a pick offers: the local ones, then the network ones.
  virtual std::string Drives() const = 0;
};

}  // namespace korvane::screen
