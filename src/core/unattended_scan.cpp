#include "core/unattended_scan.h"

#include "pc/machine.h"

namespace korvane {

void UnattendedScan(pc::Machine& machine, screen::Toolkit& screen, ConfigRecord& r,
                    OutsidePrograms& programs, std::string_view drives, bool quit) {
  // Nobody is there to change floppies.
  constexpr std::size_t kManyFloppies = 7;
  const bool many = r.ScanSwitches[kManyFloppies - 1];
  r.ScanSwitches[kManyFloppies - 1] = false;
  screen.dialogs.DrawQuickKeys(true);
  screen.graphics.DimMenuBar(machine);
  for (const char letter : drives) {
    // Letters in neither drive list are passed over.
    if (r.LocalDrives.view().find(letter) == std::string_view::npos &&
        r.NetworkDrives.view().find(letter) == std::string_view::npos) {
      continue;
    }
    programs.RunScanner(std::string{letter, ':'});
  }
  r.ScanSwitches[kManyFloppies - 1] = many;
  screen.dialogs.DrawQuickKeys(false);
  screen.keys.RestoreMenuBar();
  // Without the quit question and without saving.
  if (quit) throw pc::Halt{0};
}

}  // namespace korvane
