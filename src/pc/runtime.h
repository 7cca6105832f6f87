#pragma once
// The run time under the programs: run-time errors with code and address, the
// program's halt with an exit code, and the chain of exit steps that runs at every
// end, normal or not.

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace pc {

// A run-time error: a failed file operation (DOS code, or 100/101 for a short
// read or write), a critical device error (150..162) or a fatal error (200..).
// The address is derived from where the error was raised, stable from run to run.
struct RunError {
  std::uint16_t code = 0;
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

[[noreturn]] void RaiseRunError(std::uint16_t code,
                                std::source_location where = std::source_location::current());

// The input/output check after a file operation: raises a run-time error for a
// non-zero DOS code.
inline void IoCheck(std::uint16_t code,
                    std::source_location where = std::source_location::current()) {
  if (code != 0) RaiseRunError(code, where);
}

// A deliberate end of the program with an exit code (255: configuration refused).
struct Halt {
  int exit_code = 0;
};

// The host (window, script end) asked the program to end; waits for input throw it.
struct CloseRequest {};

// Exit steps, pushed by each module's start-up and run in reverse at the end.
class ExitChain {
 public:
  void Push(std::string name, std::function<void()> step);
  // Runs every step once, last pushed first; a step that throws does not stop the
  // others. Steps pushed while running are run as well.
  void Run();
  std::size_t size() const { return steps_.size(); }

 private:
  struct Step {
    std::string name;
    std::function<void()> run;
  };
  std::vector<Step> steps_;
};

}  // namespace pc
