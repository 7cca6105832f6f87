/*
 * Picks the host kind (the options first, then the program's preferred kind, headless when both
 * are default), builds that host and reports why none could be made. A headless host gets a
 * virtual clock, started at --clock or at the real date. Failures are sorted into option errors
 * and unavailability, and only when the options named no host is the error extended with how to
 * run another way.
 */
#include "pc/host/host_factory.h"

#include <cstdlib>

#include "pc/end_signals.h"

#include "pc/host/headless/headless_host.h"
#include "pc/host/sdl/sdl_host.h"
#include "pc/host/terminal/terminal_host.h"

namespace pc {
namespace {

// An empty value counts as unset.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The last path component of the program path; a fixed name stands in when the path is empty or
// ends with a slash.
std::string ProgramName(const HostOptions& options) {
  const std::string& path = options.program_path;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? "korvane" : name;
}

std::string HowToRunWithoutAWindow(const HostOptions& options) {
  const std::string name = ProgramName(options);
  return "to run without a window, give the input as a script:\n  " + name +
         " --headless --keys FILE   (script lines: key F1, type TEXT, click X Y, wait 5s, "
         "shot FILE.png, ...)\nor run it in this terminal:\n  " +
         name + " --terminal";
}

}  // namespace

HostChoice MakeHost(const HostOptions& options, HostKind preferred) {
  // Before any library of a host installs handlers of its own for them.
  CatchEndSignals();
  // For example, options kDefault with preferred kWindow give kWindow; both kDefault give
  // kHeadless.
  HostKind kind = options.host == HostKind::kDefault ? preferred : options.host;
  if (kind == HostKind::kDefault) kind = HostKind::kHeadless;
  HostChoice choice;
  bool unavailable = false;
  switch (kind) {
    case HostKind::kHeadless:
      choice.host = HeadlessHost::Create(options, choice.error);
      // A scheduled run's reports carry the day they ran; a start given makes runs
      // repeat (tests, screenshots).
      choice.clock = options.clock ? Clock(*options.clock) : Clock::VirtualWithRealDate();
      break;
    case HostKind::kWindow: {
      // The display check is skipped only when the window was asked for explicitly;
      // SdlHost::Create is then tried anyway.
      if (options.host != HostKind::kWindow && !DisplayNamed()) {
        choice.error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        unavailable = true;
        break;
      }
      choice.host = SdlHost::Create(options, choice.error, unavailable);
      break;
    }
    case HostKind::kTerminal:
    // Any other kind falls through to the terminal host.
    default:
      choice.host = TerminalHost::Create(options, choice.error, unavailable);
      break;
  }
  // `unavailable` is set only by the display check or by the window and terminal hosts, so a
  // failed headless host always counts as an options failure.
  if (!choice.host) {
    choice.failure = unavailable ? HostFailure::kUnavailable : HostFailure::kOptions;
  }
  // A default host that cannot be had here: how to run without it.
  if (choice.failure == HostFailure::kUnavailable && options.host == HostKind::kDefault) {
    if (kind == HostKind::kWindow) {
      choice.error += ";\n" + HowToRunWithoutAWindow(options);
    } else if (kind == HostKind::kTerminal) {
      choice.error += ";\nto run without a terminal, give the input as a script:\n  " +
                      ProgramName(options) + " --headless --keys FILE";
    }
  }
  return choice;
}

}  // namespace pc
