#pragma once
// The one reader behind every wait for input: a key or a click becomes a key
// (its character and its code), returned to the caller as a value. Clicks are
// mapped through the hot zones the current dialog registered. While it waits the
// mouse pointer shows, and after the configured idle time the screen saver runs.

#include <cstdint>

#include "base/key_codes.h"
#include "screen/hot_zones.h"
#include "screen/screen_settings.h"

namespace pc {
class Machine;
}

namespace korvane::screen {

class GraphicsScreen;
class MouseUnit;
class ScreenSaver;
class WindowStore;

class KeyReader {
 public:
  KeyReader(pc::Machine& machine, GraphicsScreen& graphics, MouseUnit& mouse, WindowStore& windows,
            ScreenSaver& saver, const ScreenSettings& settings)
      : machine_(machine),
        graphics_(graphics),
        mouse_(mouse),
        windows_(windows),
        saver_(saver),
        settings_(settings) {}

  // Waits for a key or a click: the character is 0 for an extended key, the
  // zone's character for a click. Runs the screen saver while idle.
  keys::Key ReadKey();
  // Refreshes the title-bar indicators, then reads as ReadKey.
  keys::Key ReadKeyShowingState();

  // Hot zones; ignored without a mouse.
  void AddZone(int x1, int y1, int x2, int y2, std::uint8_t ch, keys::KeyCodeValue code);
  void AddZoneColumn(int x1, int y1, int x2, int row_height, keys::KeyCodeValue first,
                     keys::KeyCodeValue last);
  void SetOutsideZone(int x1, int y1, int x2, int y2, std::uint8_t ch, keys::KeyCodeValue code);
  void ClearZones() { zones_.ClearZones(); }
  const ZoneTable& Zones() const { return zones_; }

  // Seconds since midnight from the DOS clock, to the hundredth.
  double TimeOfDaySeconds() const;
  // Empties the type-ahead buffer.
  void FlushKeyboard();

  // The title-bar indicators as last drawn: the padlock (character 0) or a blank
  // at x 612, the "changed" mark (character 15) or a blank at x 628.
  std::uint8_t LockIndicator() const { return lock_char_; }
  std::uint8_t ChangedIndicator() const { return changed_char_; }
  // The menu bar back from its hatching, with the indicators as last drawn.
  void RestoreMenuBar();

 private:
  pc::Machine& machine_;
  GraphicsScreen& graphics_;
  MouseUnit& mouse_;
  WindowStore& windows_;
  ScreenSaver& saver_;
  const ScreenSettings& settings_;
  ZoneTable zones_;
  bool shown_changed_ = false;
  bool shown_locked_ = false;
  std::uint8_t lock_char_ = ' ';
  std::uint8_t changed_char_ = ' ';
};

}  // namespace korvane::screen
