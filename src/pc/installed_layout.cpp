/*
 * Prepares the host side of the DOS machine for an installed program. It fixes the start folder,
 * and it appends the installed helpers' folder to the PATH of the environment handed to DOS. With
 * --data-home it makes drive C: the user's data folder. That folder comes from an absolute
 * XDG_DATA_HOME or else from HOME, and the helpers' folder is found from the path of the running
 * executable.
 */
#include "pc/installed_layout.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "pc/dos/host_folder.h"

extern char** environ;

namespace pc {
namespace {

namespace fs = std::filesystem;

// Compares the lowered forms of both names. An unreadable folder leaves the iterator at its end
// through the error code, so the answer is false.
bool HoldsFileIgnoringCase(const fs::path& folder, const std::string& name) {
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (lower(entry.path().filename().string()) == lower(name)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> DataFolder(bool make) {
  fs::path base;
  // A relative XDG_DATA_HOME is skipped, as the XDG base directory rules require, and HOME is used
  // instead.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local/share";
  } else {
    return std::nullopt;
  }
  const fs::path folder = base / "korvane";
  if (!make) return folder.string();
  std::error_code error;
  fs::create_directories(base, error);
  // Only a folder this call created is narrowed to its owner; one that already existed keeps its
  // mode.
  if (fs::create_directory(folder, error)) {
    fs::permissions(folder, fs::perms::owner_all, error);
  }
  // This covers both a failed create and a path that exists but is not a folder.
  if (!fs::is_directory(folder, error)) return std::nullopt;
  return folder.string();
}

std::optional<std::string> InstalledProgramsFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  // For /usr/bin/korvane this gives /usr/libexec/korvane, and it counts only if korvane-clamav is
  // there.
  const fs::path folder = self.parent_path().parent_path() / "libexec/korvane";
  if (!fs::exists(folder / "korvane-clamav", error)) return std::nullopt;
  return folder.string();
}

InstalledLayout UseInstalledLayout(const HostOptions& options, const std::string& config_name,
                                   DosSetup& setup) {
  if (setup.start_folder.empty()) {
    // A start folder that was removed must not become some other folder.
    const auto working = WorkingFolder();
    if (!working) {
      return {
          "the folder it was started in no longer exists (or the system cannot give its "
          "path); start it in a folder that exists"};
    }
    setup.start_folder = *working;
  }
  if (const auto programs = InstalledProgramsFolder()) {
    std::vector<std::string> environment;
    bool has_path = false;
    for (char** e = environ; e && *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("PATH=", 0) == 0) {
        // An empty "PATH=" takes the folder without a leading colon. Example: PATH=/usr/bin
        // becomes PATH=/usr/bin:<folder>, which is searched last.
        entry += (entry.size() > 5 ? ":" : "") + *programs;
        has_path = true;
      }
      environment.push_back(std::move(entry));
    }
    if (!has_path) environment.push_back("PATH=" + *programs);
    setup.host_environment = std::move(environment);
  }
  if (!options.data_home) return {};
  // A configuration already in the start folder (any letter case) keeps that folder as drive C:.
  if (HoldsFileIgnoringCase(setup.start_folder, config_name)) return {};
  const auto data = DataFolder(true);
  if (!data) return {"--data-home: the folder $XDG_DATA_HOME/korvane cannot be made"};
  setup.start_folder = *data;
  const bool a_given = std::any_of(setup.drives.begin(), setup.drives.end(),
                                   [](const auto& drive) { return drive.first == 'A'; });
  const char* home = std::getenv("HOME");
  // The home folder becomes drive A: only if no --drive gave A: and HOME is set and non-empty.
  if (!a_given && home && *home) setup.drives.emplace_back('A', home);
  return {.error = {}, .data_home = true};
}

}  // namespace pc
