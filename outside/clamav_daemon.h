#pragma once
// The bridge's clamd engine: the servers that answer at the start of a run, each file
// handed to the pool as the walk opens it (so the scan goes on while the walk does),
// and the files no server answered handed back for clamscan.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clamav_results.h"
#include "clamd_pool.h"

namespace outside {

class DaemonEngine {
 public:
  struct Calls {
    std::function<void(const std::string&)> say;
    // The answer for file `index`, once.
    std::function<void(std::size_t index, const ClamdAnswer&)> answer;
    std::function<bool()> stop;
    // Keep the descriptors of infected files for TakeInfected (the disinfector).
    bool keep_infected = false;
  };

  // The servers of KORVANE_CLAMD or of clamd's configuration that answer; nothing when
  // none does (or KORVANE_CLAMD cannot be read: `failure` says so). The line naming
  // the engine, its servers and its signatures goes to `say`, and one line for each
  // server named that does not answer.
  static std::unique_ptr<DaemonEngine> Start(Calls calls, std::string& failure);
  ~DaemonEngine();
  DaemonEngine(const DaemonEngine&) = delete;
  DaemonEngine& operator=(const DaemonEngine&) = delete;

  // Takes file `index`, open as `file` (borrowed: the engine keeps a duplicate).
  void Add(std::size_t index, int file);
  // Waits for the answers; returns the files no server answered (every server was
  // lost), in order.
  std::vector<std::size_t> Finish();
  // The descriptor an infected file was scanned through, kept open since its answer
  // so that it is the very file that is moved; the caller owns it. -1 when none.
  int TakeInfected(std::size_t index);

 private:
  DaemonEngine(Calls calls, std::unique_ptr<ClamdPool> pool);
  Calls calls_;
  std::unique_ptr<ClamdPool> pool_;
  std::vector<std::pair<std::size_t, int>> infected_;
  std::vector<std::size_t> left_;  // taken after every server was lost
};

// A server's answer as the file's result: over a limit, unreadable or an engine error
// is "not scanned", never clean.
FileResult ResultOfClamd(const ClamdAnswer& answer);

// The line that names the engine: "Engine: clamd ClamAV 1.4.6 at tcp:av1:3310;
// signatures 27490 of Sat Dec 12 09:32:02 2026" (a VERSION answer or the first line
// of `clamscan --version`).
std::string EngineLine(const std::string& engine, const std::string& version,
                       const std::vector<std::string>& servers);

}  // namespace outside
