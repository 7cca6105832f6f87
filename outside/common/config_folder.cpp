/*
 * Finds the configuration file the way the shell does, in the current folder and then along PATH,
 * and from where it is and who owns it derives the folder for the user's own quarantine and
 * leave-out list. Each public function runs FindConfig afresh, so results follow the current
 * folder and environment at the time of the call.
 */
#include "common/config_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "common/dos_path.h"

namespace outside {
namespace {

constexpr const char* kQuarantineName = "QUARANT";
constexpr const char* kLeaveOutListName = "EXCLUDE.LST";

// KORVANE.CFG in `folder` (any case), when it is a regular file: its status.
std::optional<struct stat> ConfigFileIn(const std::string& folder) {
  struct stat info {};
  // MatchName finds the file in any letter case; stat follows links, so a link to a regular file
  // is accepted.
  const std::string path = folder + "/" + MatchName(folder, "KORVANE.CFG");
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info;
  return std::nullopt;
}

struct Found {
  std::string folder;
  std::optional<struct stat> file;  // none: no configuration file anywhere
};

Found FindConfig() {
  char buffer[4096];
  const std::string current = getcwd(buffer, sizeof buffer) ? buffer : ".";
  if (const auto file = ConfigFileIn(current)) return {current, file};
  if (const char* path = std::getenv("PATH")) {
    const std::string list = path;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      const std::string folder = list.substr(start, end - start);
      // An empty PATH element is skipped rather than read as the current folder, which was already
      // tried.
      if (!folder.empty()) {
        if (const auto file = ConfigFileIn(folder)) return {folder, file};
      }
      start = end + 1;
    }
  }
  return {current, std::nullopt};
}

// $XDG_DATA_HOME/korvane, else ~/.local/share/korvane, as the shell makes it.
std::string DataFolder() {
  // Only absolute values count; a relative XDG_DATA_HOME falls through to HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return std::string(data) + "/korvane";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::string(home) + "/.local/share/korvane";
  }
  return {};
}

// `name` (any case) in OwnFilesFolder(); empty when that is.
std::string InOwnFilesFolder(const char* name) {
  const std::string folder = OwnFilesFolder();
  return folder.empty() ? folder : folder + "/" + MatchName(folder, name);
}

// QUARANT in the data folder; empty when there is none.
std::string DataQuarantine() {
  const std::string data = DataFolder();
  return data.empty() ? data : data + "/" + MatchName(data, kQuarantineName);
}

}  // namespace

std::string ConfigFolder() {
  return FindConfig().folder;
}

std::string OwnFilesFolder() {
  const Found config = FindConfig();
  // A file owned by a user other than the effective one sends own files to the data folder, which
  // can be empty; with no file at all the current folder is used.
  return config.file && config.file->st_uid != geteuid() ? DataFolder() : config.folder;
}

std::string QuarantineFolder() {
  return InOwnFilesFolder(kQuarantineName);
}

std::string LeaveOutListPath() {
  return InOwnFilesFolder(kLeaveOutListName);
}

std::string ListedQuarantineFolder() {
  if (FindConfig().file) return QuarantineFolder();
  const std::string data = DataQuarantine();
  // With neither a configuration file nor a data folder this falls back to QUARANT in the current
  // folder.
  return data.empty() ? QuarantineFolder() : data;
}

}  // namespace outside
