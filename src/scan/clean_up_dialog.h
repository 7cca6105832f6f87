#pragma once
// The Clean Up options dialog: the drive, the path, six disinfector switches and
// the virus to remove, chosen from the virus list. From the main menu (at its
// run-mode place) F10 stores the settings and runs the disinfector once; from
// the Set Up menu it only stores them.

namespace korvane {

class Shell;

inline constexpr int kCleanUpDialogRunX = 148;
inline constexpr int kCleanUpDialogRunY = 12;

void CleanUpOptionsDialog(Shell& shell, int x, int y);

}  // namespace korvane
