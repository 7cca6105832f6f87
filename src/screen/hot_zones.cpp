/*
 * Keeps up to 30 click rectangles in the order a dialog adds them, plus one outside zone, and
 * turns a pointer position into the character and key code a click stands for. AddZone and
 * AddZoneColumn append to the fixed array, SetOutsideZone replaces the single outside entry, and
 * ClearZones empties both before the next dialog registers its own. HitTest reads that shared
 * state only.
 */
#include "screen/hot_zones.h"

namespace korvane::screen {

using namespace keys;
namespace {

HotZone MakeZone(int x1, int y1, int x2, int y2, std::uint8_t ch, KeyCodeValue code) {
  return {static_cast<std::int16_t>(x1),
          static_cast<std::int16_t>(y1),
          static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(y2),
          ch,
          code};
}

bool Inside(const HotZone& z, int x, int y) {
  return z.x1 <= x && x <= z.x2 && z.y1 <= y && y <= z.y2;
}

}  // namespace

void ZoneTable::AddZone(int x1, int y1, int x2, int y2, std::uint8_t ch, KeyCodeValue code) {
  if (count_ >= kMaxZones) return;
  zones_[count_++] = MakeZone(x1, y1, x2, y2, ch, code);
}

// The do-while adds a row before comparing, so first above last still gives one row. The code
// rises after each comparison, so first 5, last 7 and height 10 give rows at y1, y1+10 and y1+20
// for codes 5, 6 and 7.
void ZoneTable::AddZoneColumn(int x1, int y1, int x2, int row_height, KeyCodeValue first,
                              KeyCodeValue last) {
  int y = y1;
  int code = first;
  do {
    AddZone(x1, y, x2, y + row_height - 1, 0, static_cast<KeyCodeValue>(code));
    y += row_height;
  } while (code++ < last);
}

void ZoneTable::SetOutsideZone(int x1, int y1, int x2, int y2, std::uint8_t ch, KeyCodeValue code) {
  outside_ = MakeZone(x1, y1, x2, y2, ch, code);
}

void ZoneTable::ClearZones() {
  zones_ = {};
  count_ = 0;
  outside_ = kOutsideReset;
}

std::optional<ZoneHit> ZoneTable::HitTest(int x, int y) const {
  // An empty table ignores every click, even when an outside zone has been set.
  if (count_ == 0) return std::nullopt;
  for (std::size_t i = 0; i < count_; ++i) {
    if (Inside(zones_[i], x, y)) return ZoneHit{zones_[i].ch, zones_[i].code};
  }
  // The outside zone answers when the point lies beyond its rectangle. With the rectangle set to a
  // dialog's bounds, a click beside the dialog gives its key, and a click inside the dialog that
  // misses every zone gives nothing.
  if (!Inside(outside_, x, y)) return ZoneHit{outside_.ch, outside_.code};
  return std::nullopt;
}

}  // namespace korvane::screen
