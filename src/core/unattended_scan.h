#pragma once
// The drives named with "/AUTO=" on the command line, scanned one after another
// before the main menu; with ",QUIT" the shell ends afterwards.

namespace korvane {

class Shell;

void UnattendedScan(Shell& shell);

}  // namespace korvane
