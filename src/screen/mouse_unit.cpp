/*
 * Wraps the mouse driver for the shell. MouseInit must run first: until it finds a driver,
 * present_ stays false and every other call does nothing. The shown_ flag mirrors whether the
 * pointer is shown, so repeated shows or hides reach the driver only once. ReadMouse stores the
 * position that X and Y return.
 */
#include "screen/mouse_unit.h"

#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace korvane::screen {
namespace {

// A black arrow with a white outline, pointing up-left, hot spot at its tip.
constexpr std::array<std::uint16_t, 16> kScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x000F, 0x0007, 0x007F, 0x103F, 0x383F, 0xFC3F};
constexpr std::array<std::uint16_t, 16> kCursorMask = {
    0xC000, 0xA000, 0x9000, 0x8800, 0x8400, 0x8200, 0x8100, 0x8080,
    0x8040, 0x8020, 0x8010, 0x80F8, 0x9080, 0xA840, 0xC440, 0x03C0};

}  // namespace

void MouseUnit::MouseInit(bool mouse_disabled) {
  // When switched off, the driver is never reset and the mouse counts as absent.
  if (mouse_disabled) return;
  pc::Mouse& mouse = machine_.mouse();
  present_ = mouse.Reset();
  shown_ = false;
  // The hot spot at 0, 0 is the arrow's top-left tip.
  if (present_) mouse.SetGraphicsPointer(0, 0, kScreenMask, kCursorMask);
}

void MouseUnit::ShowMouse() {
  // Calling the driver only on a change means each Show is matched by a single Hide.
  if (!present_ || shown_) return;
  machine_.mouse().Show();
  shown_ = true;
}

void MouseUnit::HideMouse() {
  if (!present_ || !shown_) return;
  machine_.mouse().Hide();
  shown_ = false;
}

bool MouseUnit::ReadMouse() {
  if (!present_) return false;
  const pc::MouseReading r = machine_.mouse().Read();
  // The position is stored even when no button is down.
  x_ = r.x;
  y_ = r.y;
  return r.buttons != 0;
}

}  // namespace korvane::screen
