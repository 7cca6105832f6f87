#pragma once
// The Clean Up options dialog: the drive, the path, six disinfector switches and
// the virus to remove, chosen from the virus list. From the main menu (at its
// run-mode place) F10 stores the settings and runs the disinfector once; from
// the Set Up menu it only stores them.

#include "base/virus_record.h"
#include "scan/options_dialog.h"
#include "scan/outside_programs.h"

namespace korvane {

inline constexpr int kCleanUpDialogRunX = 148;
inline constexpr int kCleanUpDialogRunY = 12;
inline constexpr int kCleanUpDialogSetUpX = 104;
inline constexpr int kCleanUpDialogSetUpY = 40;

class CleanUpOptionsDialog {
 public:
  // `clean_virus` is the virus Clean Up works on; a new choice is read into it.
  CleanUpOptionsDialog(const OptionsDialogParts& parts, OutsidePrograms& programs, ScanState& scan,
                       VirusRecord& clean_virus)
      : parts_(parts), programs_(programs), scan_(scan), clean_virus_(clean_virus) {}

  // Opens the dialog at its place for `mode`.
  void Run(OptionsMode mode);

 private:
  OptionsDialogParts parts_;
  OutsidePrograms& programs_;
  ScanState& scan_;
  VirusRecord& clean_virus_;
};

}  // namespace korvane
