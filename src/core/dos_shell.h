#pragma once
// The DOS shell: the command interpreter on the text screen until the user types
// EXIT, then the main screen again with the output window as it was.

#include <string>

#include "base/virus_record.h"
#include "scan/capture.h"
#include "scan/outside_programs.h"
#include "screen/toolkit.h"

namespace korvane {

// What the DOS shell runs and shows again afterwards.
struct DosShellParts {
  pc::Machine& machine;
  screen::Toolkit& screen;
  const std::string& interpreter;  // the command interpreter; none: a DOS error
  ScanState& scan;                 // takes the interpreter's DOS error
  Capture& capture;                // the output window, drawn again
  const VirusRecord& clean_virus;  // shown again in the status box
};

void DosShell(const DosShellParts& parts);

}  // namespace korvane
