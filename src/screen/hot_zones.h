#pragma once
// Mouse hot zones: rectangles that a dialog registers so that a click on a button
// or a list row acts as the key it stands for, and the one outside zone that
// answers clicks beside a dialog.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/key_codes.h"

namespace korvane::screen {

struct HotZone {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive pixel bounds
  std::uint8_t ch = 0;                          // the character the reader returns
  keys::KeyCodeValue code = keys::kcNone;       // the key code it gives
};

// What a click produced: the character and the key code.
struct ZoneHit {
  std::uint8_t ch = 0;
  keys::KeyCodeValue code = keys::kcNone;
};

class ZoneTable {
 public:
  static constexpr std::size_t kMaxZones = 30;
  // A rectangle that holds no point: every click outside the zones gives 0 and no code.
  static constexpr HotZone kOutsideReset = {0, 0, -1, -1, 0, keys::kcNone};

  // Appends a zone; one beyond the 30th is dropped.
  void AddZone(int x1, int y1, int x2, int y2, std::uint8_t ch, keys::KeyCodeValue code);
  // Rows of `row_height` from y1 down, one per code first..last (at least one),
  // each with character 0.
  void AddZoneColumn(int x1, int y1, int x2, int row_height, keys::KeyCodeValue first,
                     keys::KeyCodeValue last);
  void SetOutsideZone(int x1, int y1, int x2, int y2, std::uint8_t ch, keys::KeyCodeValue code);
  void ClearZones();

  std::size_t Count() const { return count_; }
  const HotZone& Zone(std::size_t i) const { return zones_[i]; }
  const HotZone& OutsideZone() const { return outside_; }

  // The first zone holding (x, y); else the outside zone when (x, y) lies outside
  // its rectangle; else nothing (the click is ignored). No zone at all: nothing.
  std::optional<ZoneHit> HitTest(int x, int y) const;

 private:
  std::array<HotZone, kMaxZones> zones_{};
  std::size_t count_ = 0;
  HotZone outside_ = kOutsideReset;
};

}  // namespace korvane::screen
