#pragma once
// clamscan run as a separate program over a list of files, with its temporary files
// in a memory-backed folder. Results are taken only from lines
// that name a file of the list.

#include <functional>
#include <string>
#include <vector>

#include "clamav/engine.h"
#include "clamav/results.h"

namespace outside {

struct ClamscanCalls {
  // A line for the screen: progress, warnings, the engine's own messages.
  Say say;
  // The result of file `index`: once for each file, in the order of the list.
  std::function<void(std::size_t index, const FileResult&)> result;
};

// Scans `files` (absolute host paths, no link below the folder walked). Returns an
// empty text when the engine ran (every file then had its result, unless the run was
// broken off), else one line that says what the user can do.
std::string ScanWithClamAV(const std::vector<std::string>& files, const EngineSetup& setup,
                           const ClamscanCalls& calls);

// The clamscan engine: the files it is given are scanned together, in one run of
// clamscan over their list, when the walk is over.
class ClamscanEngine final : public Engine {
 public:
  ClamscanEngine(EngineSetup setup, Say say, Settle settle);
  void Add(std::size_t index, const std::string& path, int file) override;
  // Runs clamscan even without files: it says when the database is missing or old.
  EngineEnd Finish() override;
  bool Empty() const { return files_.empty(); }

 private:
  EngineSetup setup_;
  Say say_;
  Settle settle_;
  std::vector<UnansweredFile> files_;
};

}  // namespace outside
