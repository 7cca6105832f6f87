#pragma once
// The clamscan engine: clamscan run as a separate program that reads its files from
// a list the bridge writes while it walks, so the scan goes on with the walk and
// only the files not yet answered are kept. Results are taken only from lines that
// name a listed file.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "clamav/clamscan_list.h"
#include "clamav/engine.h"
#include "clamav/results.h"

namespace outside {

class ClamscanEngine final : public Engine {
 public:
  ClamscanEngine(EngineSetup setup, Say say, Settle settle);
  ~ClamscanEngine() override;
  ClamscanEngine(const ClamscanEngine&) = delete;
  ClamscanEngine& operator=(const ClamscanEngine&) = delete;

  // The first file starts clamscan. Returns once the file is listed; while clamscan
  // reads slower than the walk, that waits for room in the list.
  void Add(std::size_t index, const std::string& path, int file) override;
  // Ends the list and waits for clamscan's answers. Without a file it still looks at
  // the database: it says when there is none or when it is old.
  EngineEnd Finish() override;
  // Whether no file was handed over.
  bool Empty() const { return given_ == 0; }
  // Why clamscan cannot scan, once it was found out (at its first file); else empty.
  const std::string& failure() const { return failure_; }
  // The signatures used are over kSignatureDays old (a line said so).
  bool signatures_old() const { return signatures_old_; }

 private:
  // A listed file not yet settled, in the order of the list.
  struct Listed {
    std::size_t index;
    std::string path;
    std::string name;  // as listed; empty: it could not be listed
    std::optional<FileResult> result;
  };

  // Finds clamscan and the database (with `warn`, says when the database is old);
  // false with failure_ set when there is none.
  bool CheckDatabase(bool warn);
  // Signatures over kSignatureDays old: a warning, and signatures_old().
  void WarnWhenOld(std::optional<long> days);
  // Checks the database and starts clamscan; false with failure_ set when it cannot.
  bool Start();
  // Reads clamscan's lines, and writes the list while it has room. `wait`: blocks
  // until something happened (or the progress line is due).
  void Pump(bool wait);
  void TakeLine(std::string line);
  // Every listed file before `position` in the window had all its answers.
  void SettleBefore(std::size_t position);
  void EndList();
  // clamscan's end: its exit status (128 + signal when it died of one).
  int Reap();

  EngineSetup setup_;
  Say say_;
  Settle settle_;
  bool started_ = false;
  std::string failure_;  // why clamscan cannot scan
  std::string scanner_, database_;
  bool has_database_ = false;
  std::optional<long> newest_days_;  // the age of the newest signature file
  bool signatures_old_ = false;
  std::optional<ClamscanFolder> folder_;
  pid_t pid_ = -1;
  int output_ = -1;        // clamscan's lines
  int list_ = -1;          // the write end of its list
  std::string unwritten_;  // listed names not yet in the list
  std::string partial_;    // the start of a line clamscan has not ended yet
  std::size_t read_ = 0;   // bytes of clamscan's lines taken by the last Pump
  std::deque<Listed> window_;
  std::unordered_map<std::string, std::size_t> by_name_;  // listed name: its index
  std::size_t first_ = 0;     // the index in the list of window_'s front
  std::size_t given_ = 0;     // files handed over
  std::size_t answered_ = 0;  // files with an answer
  std::chrono::steady_clock::time_point next_progress_;
  std::chrono::steady_clock::time_point next_write_;
};

}  // namespace outside
