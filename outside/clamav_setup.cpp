/*
 * Finds ClamAV's tools and data on the host: an executable along PATH, the signature folder named
 * by the environment, the newest modification time among that folder's signature files, and
 * whether the clamd socket named in its configuration answers a ping. The functions share no state
 * and may be called in any order; each reads the environment or the file system afresh.
 */
#include "clamav_setup.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace outside {
namespace {

// Matches a case-sensitive suffix only, and the name must be longer than the suffix: "main.cvd"
// counts, a bare ".cvd" does not.
bool IsSignatureFile(const std::string& name) {
  static constexpr const char* kKinds[] = {".cvd", ".cld", ".cud", ".ndb", ".hdb", ".hsb",
                                           ".ldb", ".mdb", ".msb", ".cdb", ".yar", ".yara"};
  for (const char* kind : kKinds) {
    const std::size_t n = std::strlen(kind);
    if (name.size() > n && name.compare(name.size() - n, n, kind) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // Using <= lets a trailing ':' give one last empty element, which like any empty element means
  // the current folder: PATH "/usr/bin:" tries "/usr/bin/NAME" and then "./NAME".
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string DatabaseFolder() {
  const char* folder = std::getenv("KORVANE_CLAMAV_DATABASE");
  return folder && *folder ? folder : "/var/lib/clamav";
}

std::optional<time_t> NewestSignatureFile(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<time_t> newest;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    const std::string name = entry->d_name;
    // stat follows symbolic links, so a link to a regular signature file counts with its target's
    // time; entries that cannot be stat'ed are skipped.
    if (!IsSignatureFile(name) || stat((folder + "/" + name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    if (!newest || info.st_mtime > *newest) newest = info.st_mtime;
  }
  closedir(dir);
  return newest;
}

bool DaemonAnswers() {
  std::string socket_path = "/run/clamav/clamd.ctl";
  std::ifstream config("/etc/clamav/clamd.conf");
  for (std::string line; std::getline(config, line);) {
    if (line.rfind("LocalSocket ", 0) == 0) socket_path = line.substr(12);
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path.size() >= sizeof address.sun_path) {
    close(fd);
    return false;
  }
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  bool answers = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write(fd, "zPING", 6) == 6) {
    pollfd wait_for{fd, POLLIN, 0};
    char reply[8] = {};
    answers = poll(&wait_for, 1, 1000) == 1 && read(fd, reply, sizeof reply - 1) >= 4 &&
              std::strncmp(reply, "PONG", 4) == 0;
  }
  close(fd);
  return answers;
}

}  // namespace outside
