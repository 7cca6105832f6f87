/*
 * Runs the screen saver's outer loop. It seeds a pseudo-random generator from the clock, then runs
 * one animation after another until a key other than "/", a mouse button or a close request ends
 * one. After that it clears the screen, drops waiting keys and waits while ReadMouse still reports
 * a button. Each animation steps the shared ColourCycle and calls EndOfStep, whose SaverStopTest
 * records in button_seen_ whether a button ended the run.
 */
#include "screen/screen_saver.h"

#include "pc/machine.h"
#include "screen/graphics_screen.h"
#include "screen/mouse_unit.h"

namespace korvane::screen {
namespace {
constexpr std::uint8_t kSwitchKey = '/';
constexpr std::uint8_t kButtonEnded = 255;
}  // namespace

void ColourCycle::Start(int n) {
  colour = 1;
  counter = 0;
  period = n - 1;
}

// With Start(32) the colour moves on only every 32nd step, and after 15 it goes back to 1.
void ColourCycle::Step() {
  if (++counter <= period) return;
  counter = 0;
  colour = colour >= 15 ? 1 : colour + 1;
}

int ScreenSaver::Random(int n) {
  // A linear congruential generator; the high bits are the well-mixed ones.
  random_state_ = random_state_ * 134775813u + 1u;
  // Scaling the 32-bit state by n and keeping the high 32 bits gives 0..n-1; for n 3, an updated
  // state of 80000000h gives 1.
  return static_cast<int>((static_cast<std::uint64_t>(random_state_) * static_cast<unsigned>(n)) >>
                          32);
}

bool ScreenSaver::SaverStopTest() {
  button_seen_ = mouse_.ReadMouse();
  // A close request ends the saver too, so the screen comes back before the end.
  return button_seen_ || machine_.keyboard().HasKey() || machine_.CloseRequested();
}

void ScreenSaver::Run() {
  const pc::DateTime now = machine_.clock().Read();
  Seed(static_cast<std::uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 +
                                  now.hundredths));
  pc::Graph& graph = machine_.video().graph();
  pc::Keyboard& keyboard = machine_.keyboard();
  std::uint8_t last = kSwitchKey;
  do {
    graph.ClearViewPort();
    button_seen_ = false;
    RunAnimation(SaverAnimation);
    if (keyboard.HasKey()) {
      last = static_cast<std::uint8_t>(keyboard.Read() & 0xFF);
    } else if (button_seen_ || machine_.CloseRequested()) {
      last = kButtonEnded;
    }
    // An animation ended by its step limit leaves last unchanged, so the loop goes on to the next
    // animation.
    if (last == kSwitchKey || !keyboard.HasKey()) {
      SaverAnimation = SaverAnimation >= kAnimationCount ? 1 : SaverAnimation + 1;
    }
  } while (last == kSwitchKey);
  graph.ClearViewPort();
  while (keyboard.HasKey()) keyboard.Read();
  while (mouse_.ReadMouse() && !machine_.CloseRequested()) machine_.WaitForInput();
}

void ScreenSaver::RunAnimation(int number) {
  switch (number) {
    case 1:
      FigureAnimation(Shape::kLine, Shape::kLine);
      break;
    case 2:
      CircleAnimation();
      break;
    case 3:
      FigureAnimation(Shape::kStar, Shape::kRectangle);
      break;
    default:
      RandomLineAnimation();
      break;
  }
}

bool ScreenSaver::EndOfStep(int& steps, int delay_ms) {
  ++steps;
  if (steps > kStepLimit || SaverStopTest()) return false;
  machine_.Delay(delay_ms);
  return true;
}

}  // namespace korvane::screen
