#pragma once
// The PC the programs run on: one object owning every device. The programs get it
// by reference and reach files, time, the screen, input and sound only through it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // `dos_setup`: the drives and the host environment the DOS services start from.
  Machine(const MachineProfile& profile, Clock clock, Host& host, const DosSetup& dos_setup = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineProfile& profile() const { return profile_; }
  Clock& clock() { return clock_; }
  Video& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  Speaker& speaker() { return speaker_; }
  Dos& dos() { return dos_; }
  Ems& ems() { return ems_; }

  // DOS console output ("CON", interrupt 29h): the bytes go to the console
  // handler while one is installed (output capture), else to the text screen and
  // the host's echo.
  void ConsoleWrite(std::string_view bytes);
  // The report of a run that ended badly (a start-up failure, a run-time
  // error), written to the console as its last words: a host whose screen goes
  // away with the program keeps it shown until a key or a close, and prints it
  // where the program was started from.
  void ExitReport(std::string_view text);
  // Takes the bytes of each write, in order; a handler treats them one by one as
  // DOS handed them over, but needs no call per byte.
  using ConsoleHandler = std::function<void(std::string_view)>;
  // Installs a handler (empty to remove); returns the one it replaces.
  ConsoleHandler SetConsoleHandler(ConsoleHandler handler);

  // What a screen reader (and the headless `text` line) reads: in text mode the 25
  // rows of the text screen, in graphics mode what the program offers (the output
  // window's lines).
  using ScreenTextSource = std::function<std::vector<std::string>()>;
  void SetScreenTextSource(ScreenTextSource source) { screen_text_source_ = std::move(source); }
  std::vector<std::string> ScreenText() const;
  // Lines (UTF-8) left for the user once the program's screen is gone.
  void KeepAfterEnd(std::vector<std::string> lines) { host_.KeepAfterEnd(std::move(lines)); }
  // A line (UTF-8) of an unattended run's output for the log of whoever started it.
  void ReportUnattendedLine(std::string_view line) { host_.ReportUnattendedLine(line); }

  // A delay: time passes (virtual in headless runs); the host stays alive meanwhile.
  // `tick`, when given, runs each time the host hands control back.
  void Delay(Millis ms, const std::function<void()>& tick = {});
  // Waits for a key or a click, or until the clock reaches `until`.
  // Throws CloseRequest when the host asked the program to end.
  void WaitForInput(std::optional<Millis> until = std::nullopt);

  // The user, the window or the script asked the program to end.
  bool CloseRequested() const { return host_.CloseRequested(); }
  void RequestClose() { host_.RequestClose(); }
  // The program took the request and asks the user something first (a changed
  // configuration to save); a further request ends it.
  void DeferClose() { host_.ClearCloseRequest(); }

  // Text drawn on the graphics screen, for screen readers and tests.
  void TextDrawn(const DrawnText& text) { host_.TextDrawn(text); }

 private:
  // The host is the stand-in's own business: only the program loop, which hands
  // it the running program, reaches it directly.
  friend class RunningProgram;
  Host& host() { return host_; }

  MachineProfile profile_;
  Host& host_;
  Clock clock_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  Speaker speaker_;
  Dos dos_;
  Ems ems_;
  ConsoleHandler console_handler_;
  ScreenTextSource screen_text_source_;
};

}  // namespace pc
