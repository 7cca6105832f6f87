#pragma once
// The Virus/Net Scan options dialog: the drive, the path and the sixteen scanner
// switches with four further settings. From the main menu (at its run-mode
// place) F10 stores the settings and starts the scan; from the Set Up menu it
// only stores them.

#include "scan/options_dialog.h"
#include "scan/outside_programs.h"

namespace korvane {

inline constexpr int kScanDialogRunX = 12;
inline constexpr int kScanDialogRunY = 12;
inline constexpr int kScanDialogSetUpX = 80;
inline constexpr int kScanDialogSetUpY = 12;

class ScanOptionsDialog {
 public:
  ScanOptionsDialog(const OptionsDialogParts& parts, OutsidePrograms& programs, ScanState& scan)
      : parts_(parts), programs_(programs), scan_(scan) {}

  // Opens the dialog at its place for `mode`.
  void Run(OptionsMode mode);

 private:
  OptionsDialogParts parts_;
  OutsidePrograms& programs_;
  ScanState& scan_;
};

}  // namespace korvane
