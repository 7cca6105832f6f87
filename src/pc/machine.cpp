#include "pc/machine.h"

namespace pc {

Machine::Machine(const MachineProfile& profile, Clock clock, Host& host, const DosSetup& dos_setup)
    : profile_(profile),
      host_(host),
      clock_(clock),
      video_(profile_),
      speaker_(host),
      dos_(profile_, clock_, dos_setup, [this](std::string_view bytes) { ConsoleWrite(bytes); }),
      ems_(profile_) {
  host_.Attach(*this);
}

void Machine::ConsoleWrite(std::string_view bytes) {
  if (console_handler_) {
    // The handler may remove itself; keep a copy for the rest of this write.
    const ConsoleHandler handler = console_handler_;
    for (const char c : bytes) handler(static_cast<std::uint8_t>(c));
    return;
  }
  host_.ConsoleEcho(bytes);
}

Machine::ConsoleHandler Machine::SetConsoleHandler(ConsoleHandler handler) {
  std::swap(handler, console_handler_);
  return handler;
}

std::vector<std::string> Machine::ScreenText() const {
  return screen_text_source_ ? screen_text_source_() : std::vector<std::string>{};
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
