#pragma once
// The Virus/Net Scan options dialog: the drive, the path and the sixteen scanner
// switches with four further settings. From the main menu (at its run-mode
// place) F10 stores the settings and starts the scan; from the Set Up menu it
// only stores them.

namespace korvane {

class Shell;

inline constexpr int kScanDialogRunX = 12;
inline constexpr int kScanDialogRunY = 12;

void ScanOptionsDialog(Shell& shell, int x, int y);

}  // namespace korvane
