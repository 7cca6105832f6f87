#pragma once
// The DOS shell: the command interpreter on the text screen until the user types
// EXIT, then the main screen again with the output window as it was.

namespace korvane {

class Shell;

void DosShell(Shell& shell);

}  // namespace korvane
