#pragma once
// The port through which the PC stand-in meets a host (a window, a terminal, or
// nothing at all). The machine calls it whenever the program waits; the host
// then presents the screen, feeds input into the machine's devices and lets time
// pass. Nothing above src/pc/ sees a host, only the machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/end_signals.h"
#include "pc/video/drawn_text.h"

namespace pc {

class Machine;

// While an outside program runs, the host reaches it through this port.
class ProgramPort {
 public:
  virtual ~ProgramPort() = default;
  // A key typed to the program: a BIOS key word (scan code high, character low);
  // cursor and function keys reach it as the usual terminal sequences.
  virtual void TypeKey(std::uint16_t key_word) = 0;
  // Text typed to the program, byte by byte.
  virtual void TypeText(std::string_view text) = 0;
  // Ctrl-C or Ctrl-Break.
  virtual void Break() = 0;
  // Ends the program as a closed terminal would.
  virtual void End() = 0;
};

// What the program waits for when it hands control to the host.
enum class WaitKind {
  kInput,  // a key or a click; `until` is an optional deadline (the idle timer)
  kTime,   // a delay: only time should pass, though input may arrive meanwhile
};

class Host {
 public:
  virtual ~Host() = default;

  // Called once, when the machine that this host serves exists.
  virtual void Attach(Machine& machine) { machine_ = &machine; }

  // The program waits. Returns when input reached the machine's devices, when the
  // machine clock reached `until`, or when an end was requested (CloseRequested).
  // Waiting for input costs no CPU: a host sleeps until an event or the deadline.
  virtual void Wait(WaitKind kind, std::optional<Millis> until) = 0;

  // An outside program runs. The machine's program loop calls this between reads of
  // the program's output, with how long the program has been quiet (no output).
  // The host presents the screen, passes typed keys through `port` and returns
  // within about 20 ms.
  virtual void ProgramTick(ProgramPort& /*port*/, Millis /*quiet_ms*/) {}

  // Speaker: a tone of `hz` until Silence.
  virtual void Tone(unsigned /*hz*/) {}
  virtual void Silence() {}

  // Console text that reaches the text screen while no outside program's output is
  // captured (start-up lines, reports of the exit handler). Hosts without a
  // visible text screen pass it to standard output.
  virtual void ConsoleEcho(std::string_view /*bytes*/) {}

  // The program ends with a report on the text screen (already echoed). A host
  // whose screen goes away with the program (a window) keeps it shown until a key
  // or a close and prints it to standard output once the screen is gone.
  virtual void HoldExitReport(std::string_view /*text*/) {}

  // Text drawn on the graphics screen, once its pixels are there: for a terminal
  // that shows it as text, screen readers and tests.
  virtual void TextDrawn(const DrawnText& /*text*/) {}

  // Lines (UTF-8) the program leaves for the user once its screen is gone: the
  // output window's last lines, the result of an update. A host whose screen
  // goes away at the end shows them on the screen that comes back.
  virtual void KeepAfterEnd(std::vector<std::string> /*lines*/) {}

  // A line (UTF-8) of an unattended run's output, whole, as the program printed
  // it. A host without a screen prints each at once, so that the log of a timer's
  // service holds every finding; the others keep the screen's last lines at the
  // end (KeepAfterEnd).
  virtual void ReportUnattendedLine(std::string_view /*line*/) {}

  // The host ended an outside program that the run was waiting for (a script's
  // quiet limit): the run did not do all it was given, and its exit status says so.
  virtual bool EndedAProgram() const { return false; }

  // The process's exit status once the program returned `status`.
  virtual int ExitStatus(int status) const { return status; }

  // The user, the window, the script or an end signal asked the program to end.
  bool CloseRequested() const { return close_requested_ || EndSignalArrived(); }
  void RequestClose() { close_requested_ = true; }
  // The program took the request and asks the user something first (a changed
  // configuration to save); a further request ends it. An end signal stays.
  void ClearCloseRequest() { close_requested_ = false; }

 protected:
  Machine* machine_ = nullptr;

 private:
  bool close_requested_ = false;
};

}  // namespace pc
