/*
 * Turns waiting for input into one returned key. ReadKey polls the keyboard, then the mouse
 * through the zone table, then the idle clock that starts the screen saver. ReadKeyShowingState
 * redraws the title-bar indicators only when their state changed, then calls ReadKey. It keeps the
 * characters last drawn so that RestoreMenuBar can hand them to the graphics screen. The zone
 * setters forward only when a mouse is present, so without one the table stays empty and clicks
 * are ignored.
 */
#include "screen/key_reader.h"

#include <optional>

#include "pc/machine.h"
#include "screen/graphics_screen.h"
#include "screen/mouse_unit.h"
#include "screen/screen_saver.h"
#include "screen/windows.h"

namespace korvane::screen {

using namespace keys;
namespace {
constexpr std::uint8_t kLockChar = 0;
constexpr std::uint8_t kChangedChar = 15;
constexpr std::uint8_t kBlank = ' ';
constexpr pc::Millis kMillisPerMinute = 60000;
}  // namespace

keys::Key KeyReader::ReadKey() {
  pc::Clock& clock = machine_.clock();
  pc::Keyboard& keyboard = machine_.keyboard();
  // The idle deadline runs on the monotonic clock, so a wait across midnight
  // still reaches it.
  auto deadline = [&] { return clock.Now() + settings_.SaverDelay() * kMillisPerMinute; };
  // The saver delay is in minutes: a delay of 3 puts the deadline 180000 ms ahead.
  pc::Millis idle_until = deadline();
  mouse_.ShowMouse();
  std::optional<ZoneHit> hit;
  while (true) {
    // The keyboard is checked first, so a waiting key wins over a click in the same pass.
    if (keyboard.HasKey()) break;
    if (mouse_.ReadMouse()) {
      hit = zones_.HitTest(mouse_.X(), mouse_.Y());
      // A click that misses every zone keeps the loop waiting.
      if (hit) break;
    }
    // A delay of 0 switches the saver off; the wait then has no deadline.
    if (settings_.SaverDelay() == 0) {
      machine_.WaitForInput();
      continue;
    }
    if (clock.Now() > idle_until) {
      // The pointer is hidden while the screen is saved, the saver runs and the screen is put
      // back. The deadline then restarts so the saver does not start again at once.
      mouse_.HideMouse();
      windows_.SaveScreen(false);
      saver_.Run();
      windows_.RestoreScreen(false);
      idle_until = deadline();
      mouse_.ShowMouse();
      continue;
    }
    // The idle test is a strict "greater than", so the wait is asked to wake one millisecond past
    // the deadline.
    machine_.WaitForInput(idle_until + 1);
  }
  mouse_.HideMouse();
  if (!hit) return DecodeKeyWord(machine_.keyboard().Read());
  // The click counts once; wait for the button to be let go.
  while (mouse_.ReadMouse()) machine_.WaitForInput();
  return {hit->ch, hit->code};
}

keys::Key KeyReader::ReadKeyShowingState() {
  graphics_.SaveColours();
  graphics_.SetNormalColours(15, 1);
  const bool changed = settings_.ConfigChanged();
  const bool locked = settings_.OptionsLocked();
  // Only a change is redrawn. Both flags start false and both characters start as blanks, so a
  // first call with nothing changed or locked draws nothing.
  if (changed != shown_changed_) {
    changed_char_ = changed ? kChangedChar : kBlank;
    graphics_.DrawText(machine_, GraphicsScreen::kChangedIndicatorX, 2,
                       std::string_view(reinterpret_cast<const char*>(&changed_char_), 1), 0);
  }
  if (locked != shown_locked_) {
    lock_char_ = locked ? kLockChar : kBlank;
    graphics_.DrawText(machine_, GraphicsScreen::kLockIndicatorX, 2,
                       std::string_view(reinterpret_cast<const char*>(&lock_char_), 1), 0);
  }
  shown_changed_ = changed;
  shown_locked_ = locked;
  // The read runs with the 15-on-1 pair in force; the caller's pairs come back only after the key
  // arrives.
  const keys::Key key = ReadKey();
  graphics_.RestoreColours();
  return key;
}

void KeyReader::AddZone(int x1, int y1, int x2, int y2, std::uint8_t ch, KeyCodeValue code) {
  if (mouse_.MousePresent()) zones_.AddZone(x1, y1, x2, y2, ch, code);
}

void KeyReader::AddZoneColumn(int x1, int y1, int x2, int row_height, KeyCodeValue first,
                              KeyCodeValue last) {
  if (mouse_.MousePresent()) zones_.AddZoneColumn(x1, y1, x2, row_height, first, last);
}

void KeyReader::SetOutsideZone(int x1, int y1, int x2, int y2, std::uint8_t ch, KeyCodeValue code) {
  if (mouse_.MousePresent()) zones_.SetOutsideZone(x1, y1, x2, y2, ch, code);
}

double KeyReader::TimeOfDaySeconds() const {
  const pc::DateTime t = machine_.clock().Read();
  // For example, 13:05:07.25 gives 46800 + 300 + 7 + 0.25 = 47107.25 seconds.
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths * 0.01;
}

void KeyReader::FlushKeyboard() {
  machine_.keyboard().Flush();
}

void KeyReader::RestoreMenuBar() {
  graphics_.RestoreMenuBar(machine_, lock_char_, changed_char_);
}

}  // namespace korvane::screen
