#pragma once
// How the files of a scan ended, one count per outcome; the run's last line is made
// from them, so that a new outcome is a new count, not a new line format.

#include <cstddef>
#include <string>

#include "clamav/results.h"

namespace outside {

struct Tally {
  std::size_t clean = 0;
  std::size_t infected = 0;
  std::size_t not_scanned = 0;
  // Walked, but not answered when a break stopped the scan.
  std::size_t left = 0;
  // Left out by the list of what to leave out: a folder once (its files are never
  // walked), a file once. The user's choice: a run that left something out is clean.
  std::size_t excluded = 0;

  void Count(Verdict verdict);
  // Every file of the walk ended as one of the outcomes, or was left out.
  std::size_t listed() const { return clean + infected + not_scanned + left + excluded; }
  // "N listed: C clean, I infected, P not scanned." (", L left when the scan stopped"
  // and ", E excluded" before the end where there are such).
  std::string Line() const;
  // Everything was scanned and nothing was found.
  bool AllClean() const { return infected == 0 && not_scanned == 0 && left == 0; }
};

}  // namespace outside
