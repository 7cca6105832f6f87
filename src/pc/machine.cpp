/*
 * Builds the emulated PC's devices and routes DOS console output, screen text and waits through
 * them; each host wait is followed by a speaker update, so a timed bell ends without anyone
 * waiting for it.
 */
#include "pc/machine.h"

#include "pc/cp437.h"

namespace pc {

// Members start in declaration order, so video_ uses the copied profile_; the host is attached
// only after every device exists.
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
    handler(bytes);
    return;
  }
  // Teletype output on the text screen, as DOS writes to CON without a handler.
  for (const char c : bytes) video_.text().Teletype(static_cast<std::uint8_t>(c));
  host_.ConsoleEcho(bytes);
}

void Machine::ExitReport(std::string_view text) {
  ConsoleWrite(text);
  host_.HoldExitReport(text);
}

Machine::ConsoleHandler Machine::SetConsoleHandler(ConsoleHandler handler) {
  std::swap(handler, console_handler_);
  return handler;
}

std::vector<std::string> Machine::ScreenText() const {
  if (video_.Mode() == VideoMode::kText) {
    std::vector<std::string> rows;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      std::string line;
      for (int col = 0; col < TextScreen::kColumns; ++col) {
        AppendUtf8(line, Cp437ToUnicode(video_.text().Cell(col, row).ch));
      }
      rows.push_back(std::move(line));
    }
    return rows;
  }
  // In graphics mode the rows come from the installed source; without one the reader gets no rows.
  return screen_text_source_ ? screen_text_source_() : std::vector<std::string>{};
}

void Machine::Delay(Millis ms, const std::function<void()>& tick) {
  // A zero delay makes until equal to now, so the loop never waits.
  const Millis until = clock_.Now() + ms;
  while (clock_.Now() < until && !host_.CloseRequested()) {
    host_.Wait(WaitKind::kTime, until);
    speaker_.Update(clock_.Now());
    if (tick) tick();
  }
}

void Machine::WaitForInput(std::optional<Millis> until) {
  // Checked before waiting too, so a close already pending throws at once instead of blocking on
  // input.
  if (host_.CloseRequested()) throw CloseRequest{};
  host_.Wait(WaitKind::kInput, until);
  speaker_.Update(clock_.Now());
  if (host_.CloseRequested()) throw CloseRequest{};
}

}  // namespace pc
