#pragma once
// The road from an unattended run's findings to Clean Up. A headless run started
// with "/AUTO=" keeps the Clean Up queue it leaves in the user's data folder; the
// next start that is no such run offers it with a question of its own, and either
// answer drops it.

#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "scan/capture.h"
#include "scan/kept_queue.h"
#include "scan/outside_programs.h"
#include "screen/dialogs.h"

namespace korvane {

struct KeptFindingsParts {
  pc::Machine& machine;
  screen::Dialogs& dialogs;
  Capture& capture;
  OutsidePrograms& programs;
  const ScanState& scan;
};

class KeptFindings {
 public:
  // `data_folder`: the user's data folder (a host path); empty: nothing is kept.
  KeptFindings(const KeptFindingsParts& parts, std::string data_folder)
      : parts_(parts), data_folder_(std::move(data_folder)) {}

  // At the end of an unattended run: the queue it left replaces the kept one, and a
  // line for the run's log says so. A run that found nothing, or cleaned all it
  // found, drops the kept queue; one whose scan did not run whole and found
  // nothing leaves it.
  void Keep();
  // At a start, once the configuration is read: the kept queue, when it can be
  // trusted; else a line for `notes` says why it is not used.
  void Load(std::vector<std::string>& notes);
  // Once the start-up screen is there: when it ran, how many files it found, and
  // whether to clean them. Yes runs Clean Up on the queue as after a scan.
  void Offer();

 private:
  std::string File() const;

  KeptFindingsParts parts_;
  std::string data_folder_;
  std::optional<KeptQueue> kept_;
};

}  // namespace korvane
