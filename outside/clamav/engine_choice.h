#pragma once
// Which engine scans a run's files: the clamd servers that answer, when only their
// signatures and settings are wanted (no data file, no engine option), else clamscan;
// clamscan also takes what the servers leave once every one of them is lost. The one
// place above both engines that knows there are two.

#include <memory>
#include <string>

#include "clamav/clamd_engine.h"
#include "clamav/clamscan_engine.h"
#include "clamav/engine.h"

namespace outside {

class EngineChoice {
 public:
  // `clean_up`: every server is asked about each file, and the infected files'
  // descriptors are kept for the move.
  EngineChoice(EngineSetup setup, bool clean_up, Say say, Settle settle);

  // Hands file `index` to the engine that takes it; a file no engine sees as it is
  // (of /proc or /sys) is not scanned. The servers are asked with the first file.
  void Add(std::size_t index, const std::string& path, int file);
  // Whether the next file goes to the servers, which get it as an open descriptor;
  // clamscan opens its files by path itself, so the walk need not open them.
  bool WantsDescriptors() const;
  // The line that says why the servers could not even be looked for (KORVANE_CLAMD
  // cannot be read); empty when they could.
  const std::string& servers_failure() const { return servers_failure_; }
  // No engine can go on: the servers cannot be looked for, or every server is lost
  // (or none answered) and clamscan cannot scan. The walk stops there.
  bool CannotGoOn() const;
  // The end of the walk: the servers' answers, then clamscan for whatever no server
  // answered.
  enum class End {
    kWhole,           // every file handed over had its answer (unless broken off)
    kNothingScanned,  // no engine could scan at all; a line said why
    kStopped,         // the engines were lost on the way; what they left has no answer
  };
  End Finish();
  // After kStopped: why clamscan could not take over.
  const std::string& stop_cause() const { return clamscan_.failure(); }
  int TakeInfected(std::size_t index);
  // The signatures of an engine that scanned are over seven days old.
  bool SignaturesOld() const;

 private:
  // No data file and no engine option: only the servers' own signatures and settings.
  bool ServersMayServe() const;
  void AskServers();

  EngineSetup setup_;
  bool clean_up_;
  Say say_;
  Settle settle_;
  bool servers_asked_ = false;
  std::string servers_failure_;
  std::unique_ptr<ClamdEngine> clamd_;
  ClamscanEngine clamscan_;
};

}  // namespace outside
