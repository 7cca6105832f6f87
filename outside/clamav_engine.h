#pragma once
// clamscan run as a separate program over a list of files, with its temporary files
// in a memory-backed folder. Results are taken only from lines
// that name a file of the list.

#include <functional>
#include <string>
#include <vector>

#include "clamav_results.h"

namespace outside {

struct EngineSetup {
  // Signature files added to the default database (or serving alone without one).
  std::vector<std::string> data_files;
  // Further clamscan options chosen by switches.
  std::vector<std::string> options;
};

using Say = std::function<void(const std::string&)>;

struct EngineCalls {
  // A line for the screen: progress, warnings, the engine's own messages.
  Say say;
  // The result of file `index`: once for each file, in the order of the list.
  std::function<void(std::size_t index, const FileResult&)> result;
};

// Scans `files` (absolute host paths, no link below the folder walked). Returns an
// empty text when the engine ran (every file then had its result, unless the run was
// broken off), else one line that says what the user can do.
std::string ScanWithClamAV(const std::vector<std::string>& files, const EngineSetup& setup,
                           const EngineCalls& calls);

// From now on Ctrl-C (SIGINT), a hang-up or SIGTERM ends a scan: ClamAV is stopped,
// the work folder removed, and BrokenOff() says so.
void CatchBreak();
bool BrokenOff();

}  // namespace outside
