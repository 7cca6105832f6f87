#include "common/config_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/dos_path.h"

namespace outside {
namespace {

bool HoldsConfigFile(const std::string& folder) {
  struct stat info {};
  const std::string path = folder + "/" + MatchName(folder, "KORVANE.CFG");
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ConfigFolder() {
  char buffer[4096];
  const std::string current = getcwd(buffer, sizeof buffer) ? buffer : ".";
  if (HoldsConfigFile(current)) return current;
  if (const char* path = std::getenv("PATH")) {
    const std::string list = path;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      const std::string folder = list.substr(start, end - start);
      if (!folder.empty() && HoldsConfigFile(folder)) return folder;
      start = end + 1;
    }
  }
  return current;
}

}  // namespace outside
