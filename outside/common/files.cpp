/*
 * Wraps WalkFiles to collect the paths to check, and reads the first bytes of a file.
 */
#include "common/files.h"

#include <fstream>

namespace outside {
std::optional<std::vector<std::string>> FilesToCheck(const std::string& host_path,
                                                     const FileChoice& choice) {
  std::vector<std::string> files;
  const int error = WalkFiles(host_path, choice, [&](const WalkEntry& entry) {
    // A file that cannot be opened is still listed: reading it says so.
    if (entry.problem == WalkProblem::kNone || entry.problem == WalkProblem::kFileUnreadable) {
      files.push_back(entry.path);
    }
  });
  // Other problem entries are dropped; a non-zero walk error gives nothing rather than an empty
  // list.
  if (error != 0) return std::nullopt;
  return files;
}

std::optional<std::string> ReadHead(const std::string& host_path, std::size_t limit) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  // A short read sets eof and fail, not bad; gcount trims the buffer, so limit 4 on a 10-byte file
  // gives 5 bytes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace outside
