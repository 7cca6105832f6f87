#pragma once
// The PC the programs run on: one object owning every device. The programs get it
// by reference and reach files, time, the screen, input and sound only through it.

#include <optional>

#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "pc/ems/ems.h"
#include "pc/host.h"
#include "pc/input/keyboard.h"
#include "pc/input/mouse.h"
#include "pc/profile.h"
#include "pc/runtime.h"
#include "pc/sound/speaker.h"
#include "pc/video/video.h"

namespace pc {

class Machine {
 public:
  Machine(const MachineProfile& profile, Clock clock, Host& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineProfile& profile() const { return profile_; }
  Host& host() { return host_; }
  Clock& clock() { return clock_; }
  Video& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  Speaker& speaker() { return speaker_; }
  Dos& dos() { return dos_; }
  Ems& ems() { return ems_; }

  // A delay: time passes (virtual in headless runs); the host stays alive meanwhile.
  void Delay(Millis ms);
  // Waits for a key or a click, or until the clock reaches `until`.
  // Throws CloseRequest when the host asked the program to end.
  void WaitForInput(std::optional<Millis> until = std::nullopt);

 private:
  MachineProfile profile_;
  Host& host_;
  Clock clock_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  Speaker speaker_;
  Dos dos_;
  Ems ems_;
};

}  // namespace pc
