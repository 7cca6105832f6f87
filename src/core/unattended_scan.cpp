#include "core/unattended_scan.h"

#include "core/shell.h"

namespace korvane {

void UnattendedScan(Shell& shell) {
  ConfigRecord& r = shell.config.Record;
  // Nobody is there to change floppies.
  constexpr std::size_t kManyFloppies = 7;
  const bool many = r.ScanSwitches[kManyFloppies - 1];
  r.ScanSwitches[kManyFloppies - 1] = false;
  shell.dialogs.DrawQuickKeys(true);
  shell.graphics.DimMenuBar(shell.machine);
  for (const char letter : shell.core.AutoDrives) {
    // Letters in neither drive list are passed over.
    if (r.LocalDrives.view().find(letter) == std::string_view::npos &&
        r.NetworkDrives.view().find(letter) == std::string_view::npos) {
      continue;
    }
    shell.programs.RunScanner(std::string{letter, ':'});
  }
  r.ScanSwitches[kManyFloppies - 1] = many;
  shell.dialogs.DrawQuickKeys(false);
  shell.keys.RestoreMenuBar();
  // Without the quit question and without saving.
  if (shell.core.AutoQuit) throw pc::Halt{0};
}

}  // namespace korvane
