#pragma once
// ClamAV run as a separate program over a list of files: clamdscan when a clamd
// socket answers and only the default signatures are wanted, else clamscan with
// its temporary files in a memory-backed folder. Results are taken only from lines
// that name a file of the list.

#include <functional>
#include <string>
#include <vector>

namespace outside {

struct EngineSetup {
  // Signature files added to the default database (or serving alone without one).
  std::vector<std::string> data_files;
  // Further clamscan options chosen by switches.
  std::vector<std::string> options;
};

struct EngineCalls {
  // A line for the screen: progress, warnings, the engine's own messages.
  std::function<void(const std::string&)> say;
  // The engine's answer for file `index`: "OK", "<signature> FOUND", or a problem.
  std::function<void(std::size_t index, const std::string&)> answer;
};

// Scans `files` (host paths). Returns an empty text when the engine ran, else one
// line that says what the user can do.
std::string ScanWithClamAV(const std::vector<std::string>& files, const EngineSetup& setup,
                           const EngineCalls& calls);

// From now on Ctrl-C (SIGINT), a hang-up or SIGTERM ends a scan: ClamAV is stopped,
// the work folder removed, and BrokenOff() says so.
void CatchBreak();
bool BrokenOff();

// The signature of a "<signature> FOUND" answer; empty for any other answer.
std::string FoundSignature(const std::string& answer);

}  // namespace outside
