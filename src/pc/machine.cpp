#include "pc/machine.h"

namespace pc {

Machine::Machine(const MachineProfile& profile, Clock clock, Host& host)
    : profile_(profile),
      host_(host),
      clock_(clock),
      video_(profile_),
      speaker_(host),
      dos_(profile_, clock_),
      ems_(profile_) {
  host_.Attach(*this);
}

void Machine::Delay(Millis ms) {
  const Millis until = clock_.Now() + ms;
  while (clock_.Now() < until && !host_.CloseRequested()) {
    host_.Wait(WaitKind::kTime, until);
  }
}

void Machine::WaitForInput(std::optional<Millis> until) {
  if (host_.CloseRequested()) throw CloseRequest{};
  host_.Wait(WaitKind::kInput, until);
  if (host_.CloseRequested()) throw CloseRequest{};
}

}  // namespace pc
