/*
 * Decides from terminfo or from TERM whether the terminal reports mouse events.
 */
#include "pc/host/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace pc {

bool TerminalReportsMouse() {
  const char* kmous = tigetstr(const_cast<char*>("kmous"));
  // tigetstr returns -1 cast to a pointer for a non-string capability.
  if (kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && *kmous) return true;
  const char* term = std::getenv("TERM");
  return term && std::strstr(term, "xterm");
}

}  // namespace pc
