#pragma once
// What the kernel says about this process's own children and about the programs
// it runs, read from /proc through one seam, so that a test can see every file a
// run opens. Nothing here reads the files of a process that is not one of this
// process's descendants.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The files of /proc that a run reads.
class ProcFiles {
 public:
  virtual ~ProcFiles() = default;
  // The text of a file; nullopt when it cannot be read.
  virtual std::optional<std::string> Read(const std::string& path) const;
  // The names in a folder; nullopt when it cannot be opened.
  virtual std::optional<std::vector<std::string>> List(const std::string& folder) const;
};

// The files as the kernel shows them.
const ProcFiles& SystemProcFiles();

// This process's children, those that have ended and wait to be reaped too, from
// the kernel's child list of each of its threads; nullopt where the kernel keeps
// no such lists (it can be built without them).
std::optional<std::vector<pid_t>> OwnChildren(const ProcFiles& files);

// When a child of this process started (clock ticks since boot), from its stat
// file; nullopt when it is gone.
std::optional<unsigned long long> StartTime(const ProcFiles& files, pid_t child);

// Whether the text of /proc/PID/status says that the process catches `signo`
// (its bit in the "SigCgt:" mask).
bool StatusCatchesSignal(std::string_view status, int signo);

// Whether `program` (a child of this process) catches `signo` now.
bool ProcessCatchesSignal(const ProcFiles& files, pid_t program, int signo);

}  // namespace pc
