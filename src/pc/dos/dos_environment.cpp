// The DOS environment: the host's, with PATH and COMSPEC written as DOS paths.

#include <unistd.h>

#include "pc/dos/dos.h"
#include "pc/dos/host_search_path.h"

extern char** environ;

namespace pc {
namespace {

// The host PATH with each folder as a DOS path; folders outside every drive and
// relative entries are left out.
std::string DosSearchPath(const DriveMap& drives, const std::string& host_path) {
  std::string out;
  for (const std::string& folder : HostSearchPathFolders(host_path)) {
    const auto dos = drives.DosFormOf(folder);
    if (!dos || dos->find(';') != std::string::npos) continue;
    if (!out.empty()) out += ';';
    out += *dos;
  }
  return out;
}

}  // namespace

void Dos::BuildEnvironment(const std::optional<std::vector<std::string>>& host_environment) {
  std::vector<std::string> host;
  if (host_environment) {
    host = *host_environment;
  } else {
    for (char** e = environ; e && *e; ++e) host.emplace_back(*e);
  }
  std::optional<std::string> comspec, shell;
  for (const auto& entry : host) {
    const auto eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = entry.substr(0, eq);
    std::string value = entry.substr(eq + 1);
    if (EqualNoCase(name, "SHELL")) shell = value;
    if (EqualNoCase(name, "COMSPEC")) {
      comspec = value;
      continue;
    }
    if (EqualNoCase(name, "PATH")) {
      host_search_path_ = value;
      value = DosSearchPath(drives_, value);
    }
    environment_.emplace_back(std::move(name), std::move(value));
  }
  // The command interpreter: the host's COMSPEC, else its login shell, else the
  // standard one; a host path becomes a DOS path.
  std::string interpreter = comspec ? *comspec : shell ? *shell : std::string("/bin/sh");
  if (!interpreter.empty() && interpreter[0] == '/') {
    if (auto dos = drives_.DosFormOf(interpreter)) interpreter = *dos;
  }
  environment_.emplace_back("COMSPEC", std::move(interpreter));
}

std::string Dos::GetEnv(std::string_view name) const {
  for (const auto& [n, v] : environment_) {
    if (EqualNoCase(n, name)) return v;
  }
  return {};
}

}  // namespace pc
