#pragma once
// Starting an outside program on a pseudo-terminal of its own: the arguments from
// the command tail, the environment, and the DOS code of a start that failed.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The command tail split at blanks (and tabs) into arguments; no shell sees it,
// so quotes, semicolons and the like are plain characters of a word. Blanks
// between "[" and the next "]" (or the end, when none follows) do not split:
// an identifier in square brackets is always one argument.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// `base` ("NAME=value" entries) with each entry of `overrides` replacing the entry
// of the same name or, when there is none, added at the end.
std::vector<std::string> MergeEnvironment(std::vector<std::string> base,
                                          const std::vector<std::string>& overrides);

// The environment of this process as "NAME=value" entries.
std::vector<std::string> ProcessEnvironment();

// The DOS error code for a failed start: errno of the check, the change of folder
// or the program's execution.
std::uint16_t DosCodeForStartError(int error);

struct SpawnRequest {
  std::string path;               // host path of the executable
  std::vector<std::string> args;  // argv, the program's path first
  std::vector<std::string> environment;
  std::string directory;  // host folder to start in; empty: this process's
  int columns = 80;
  int rows = 22;
  bool terminal_signals = false;  // the terminal turns Ctrl-C, Ctrl-Z into signals
  // The terminal writes "\n" as CR LF (else the bytes pass as written, and the
  // reader makes the line ends).
  bool line_feed_as_crlf = true;
};

struct SpawnedProgram {
  pid_t pid = -1;   // leads its own session and process group
  int master = -1;  // the terminal's master side, non-blocking
};

// Starts the program; returns 0 and fills `program`, or the DOS error code when it
// could not be started (the program never ran then, and nothing is left over).
std::uint16_t SpawnOnTerminal(const SpawnRequest& request, SpawnedProgram& program);

}  // namespace pc
