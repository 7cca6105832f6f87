#pragma once
// The shell's use of the mouse driver: reset with the shell's own arrow, a shown
// flag that keeps show and hide from nesting, and readings of position and
// buttons. Without a driver, or when switched off on the command line, every
// call does nothing and readings report no button.

namespace pc {
class Machine;
}

namespace korvane::screen {

class MouseUnit {
 public:
  explicit MouseUnit(pc::Machine& machine) : machine_(machine) {}

  // Start-up step: resets the driver and gives it the pointer shape; the pointer
  // starts hidden.
  void MouseInit(bool mouse_disabled);
  void ShowMouse();
  void HideMouse();
  // Reads position and buttons; true when any button is down (or was pressed
  // since the last reading).
  bool ReadMouse();

  bool MousePresent() const { return present_; }
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  pc::Machine& machine_;
  bool present_ = false;
  bool shown_ = false;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace korvane::screen
