#pragma once
// The bridge's clamd engine: the servers that answer at the start of a run, each file
// handed to the pool as the walk opens it (so the scan goes on while the walk does),
// and the files no server answered handed back for clamscan.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "clamav/clamd/clamd_pool.h"
#include "clamav/engine.h"
#include "clamav/results.h"

namespace outside {

class ClamdEngine final : public Engine {
 public:
  struct Calls {
    Say say;
    Settle settle;
    std::function<bool()> stop;
    // Clean Up: every server is asked about each file, a find of the identifier it
    // looks for (`wanted`) wins, and the descriptors of infected files are kept for
    // TakeInfected. Else one server scans each file.
    bool clean_up = false;
    std::string wanted;
  };

  // The servers of KORVANE_CLAMD or of clamd's configuration that answer; nothing when
  // none does (or KORVANE_CLAMD cannot be read: `failure` says so). The line naming
  // the engine, its servers and its signatures goes to `say`, and one line for each
  // server named that does not answer.
  static std::unique_ptr<ClamdEngine> Start(Calls calls, std::string& failure);
  ~ClamdEngine() override;
  ClamdEngine(const ClamdEngine&) = delete;
  ClamdEngine& operator=(const ClamdEngine&) = delete;

  void Add(std::size_t index, const std::string& path, int file) override;
  bool Taking() const override;
  // Waits for the answers; the files no server answered (every server was lost) are
  // left, in order.
  EngineEnd Finish() override;
  // A server's signatures are over kSignatureDays old (a line named it).
  bool signatures_old() const { return signatures_old_; }
  int TakeInfected(std::size_t index) override;

 private:
  explicit ClamdEngine(Calls calls);
  bool signatures_old_ = false;
  Calls calls_;
  std::unique_ptr<ClamdPool> pool_;
  std::vector<std::pair<std::size_t, int>> infected_;
  // The paths of the files sent and not yet answered: clamscan needs them when every
  // server is lost.
  std::unordered_map<std::size_t, std::string> unanswered_;
};

// The servers' answers for a file as its result: a find (of the identifier `wanted`
// before any other) wins; clean only when every server said so. Over a limit,
// unreadable, an engine error or no answer is "not scanned", never clean; so is a file
// some servers found clean and others could not scan, which no one answer settles.
FileResult ResultOfClamd(const std::vector<ClamdAnswer>& answers, const std::string& wanted = "");

}  // namespace outside
