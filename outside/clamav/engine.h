#pragma once
// An engine of the bridge: the files of a walk go in as the walk opens them, and each
// comes back settled once, in whatever order the engine answers (the run puts the
// results back in the walk's order). clamscan and the clamd servers are the two.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "clamav/results.h"

namespace outside {

struct EngineSetup {
  // Signature files added to the default database (or serving alone without one).
  std::vector<std::string> data_files;
  // Further clamscan options chosen by switches.
  std::vector<std::string> options;
  // The folder the walk's files lie below: clamscan works there and is given the
  // files' paths from it, which it resolves in fewer steps than whole paths.
  std::string base_folder;
  // Clean Up: the identifier it looks for (a find of it outweighs another's).
  std::string wanted;
};

// A line for the screen: progress, warnings, the engine's own messages.
using Say = std::function<void(const std::string&)>;
// The result of file `index`: once for each file.
using Settle = std::function<void(std::size_t index, const FileResult&)>;

// A file an engine took and did not answer.
struct UnansweredFile {
  std::size_t index;
  std::string path;
};

// What an engine leaves at its end.
struct EngineEnd {
  // One line that says what the user can do when the engine could not scan at all;
  // empty when it ran.
  std::string failure;
  // The files it took and did not settle (every server was lost), in the walk's order.
  std::vector<UnansweredFile> unanswered;
};

class Engine {
 public:
  virtual ~Engine() = default;
  // Takes file `index` at `path`, open as `file` (borrowed: an engine that keeps it
  // duplicates it).
  virtual void Add(std::size_t index, const std::string& path, int file) = 0;
  // Whether it still takes files: servers that were all lost do not.
  virtual bool Taking() const { return true; }
  // Scans what it has not scanned yet and waits for the answers.
  virtual EngineEnd Finish() = 0;
  // The descriptor an infected file was scanned through, kept open since its answer
  // so that it is the very file that is moved; the caller owns it. -1 when none.
  virtual int TakeInfected(std::size_t /*index*/) { return -1; }
};

}  // namespace outside
