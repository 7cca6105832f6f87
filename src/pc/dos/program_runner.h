#pragma once
// Running an outside program the way DOS ran it for the shell: the program gets a
// pseudo-terminal of its own as its console, every byte it writes reaches the
// shell's console output in order, keys typed meanwhile reach the program, and
// the shell's code waits in the call while the host keeps the window alive.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/dos/program_session.h"

namespace pc {

class Machine;
class RunningProgram;

enum class BreakMode {
  // Ctrl-C as DOS handled it for the shell: a program that handles the interrupt
  // itself (catches SIGINT) receives it; any other program goes on, "^C" and a
  // line end are echoed, and the caller's break handler runs.
  kDos,
  // Ctrl-C as a terminal handles it: the interrupt character goes through the
  // terminal's line discipline (the command interpreter of the DOS shell).
  kTerminal,
};

struct ProgramCall {
  std::string path;       // host path of the executable
  std::string tail;       // the command tail, split at blanks into arguments
  std::string directory;  // host folder the program starts in; empty: this process's
  // Entries ("NAME=value") added to the shell's environment or replacing its own,
  // after TERM=dumb (so TERM may be replaced too).
  std::vector<std::string> environment;
  int columns = 80;
  int rows = 22;
  BreakMode break_mode = BreakMode::kDos;
  // Where the program's output goes; empty: Machine::ConsoleWrite.
  std::function<void(std::string_view)> output;
  // The shell's break handler (BreakMode::kDos), run after the echoed "^C".
  std::function<void()> on_break;
  // A command interpreter of the DOS shell: a line typed as EXIT in any case (as
  // DOS took commands) reaches it as "exit" while it reads its own commands.
  bool exit_in_any_case = false;
  // Ending the program: how long after the hang-up it may take before it is killed.
  Millis end_grace_ms = 1000;
};

class ProgramRunner {
 public:
  // `files`: where the kernel's lists of this process's children are read.
  explicit ProgramRunner(Machine& machine, const ProcFiles& files = SystemProcFiles())
      : machine_(machine), files_(files) {}
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  // Runs the program and returns when it has ended and all it wrote has been
  // delivered: 0 when it ran (whatever its own exit status), else the DOS error
  // code of the start (2 missing, 3 path missing, 5 not permitted, 8 no memory,
  // 11 not an executable), found before the program ran. When the host asks the
  // program to end (Host::CloseRequested), the program is ended first.
  std::uint16_t Run(const ProgramCall& call);

  // Runs the program a DOS path names, as DOS ran it for the shell: the file found
  // through the drives (names matched without regard to case), started in the
  // current directory of the current drive, with the map of drives in
  // KORVANE_DRIVES (before the call's own entries). The call's path and folder
  // are set here. A path that names no host file gives 2 or 3, a device 5.
  std::uint16_t RunDos(std::string_view dos_path, std::string_view tail, ProgramCall call = {});

  // After a run that started: the program's return code, as DOS keeps it for
  // the one that started it (0 for success; 255 when a signal ended it).
  std::uint8_t ReturnCode() const { return return_code_; }

  // While Run is in progress: bytes to the program's terminal input (a terminal
  // emulator's answers to the program's queries).
  void SendInput(std::string_view bytes);

 private:
  Machine& machine_;
  const ProcFiles& files_;
  RunningProgram* running_ = nullptr;
  std::uint8_t return_code_ = 0;
};

}  // namespace pc
