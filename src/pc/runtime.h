#pragma once
// The run time under the programs: run-time errors with code and address, the
// program's halt with an exit code, and the chain of exit steps that runs at every
// end, normal or not.

#include <cstdint>
#include <functional>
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

// Where in the program's source a run-time error was raised. (The compilers'
// builtins, so every toolchain of the project can build it.)
struct CodeSite {
  const char* file = "";
  unsigned line = 0;
  static constexpr CodeSite current(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) {
    return CodeSite{file, line};
  }
};

[[noreturn]] void RaiseRunError(std::uint16_t code, CodeSite where = CodeSite::current());

// The input/output check after a file operation: raises a run-time error for a
// non-zero DOS code.
inline void IoCheck(std::uint16_t code, CodeSite where = CodeSite::current()) {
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
