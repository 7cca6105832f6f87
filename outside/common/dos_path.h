#pragma once
// DOS paths as the shell hands them to its outside programs, turned into host
// paths through the shell's map of drives (the environment text KORVANE_DRIVES,
// "C=/home/ann/work;Z=/"), and host paths shown back as DOS paths.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

class DriveMap {
 public:
  // The map the shell passed on; without one (a program started by hand), C: is
  // the current folder and Z: the root.
  static DriveMap FromEnvironment();
  static DriveMap Parse(std::string_view text);

  // The host folder of a drive letter (either case), if mapped.
  std::optional<std::string> Folder(char letter) const;

  // A DOS path ("C:\GAMES\PLAY.EXE", "C:", or relative to the current folder) as a
  // host path: each name is matched case-insensitively against the folder, and a
  // name that is not there is kept as written. Nothing when the drive is not mapped.
  std::optional<std::string> ToHost(std::string_view dos_path) const;

  // A host path as a DOS path under the drive with the most specific folder.
  std::optional<std::string> ToDos(const std::string& host_path) const;

 private:
  struct Drive {
    char letter;
    std::string folder;  // absolute, without a trailing "/" (the root is "")
  };
  std::vector<Drive> drives_;
};

// The entry of `folder` whose name equals `name` ignoring ASCII case (an exact
// match first); `name` itself when there is none.
std::string MatchName(const std::string& folder, const std::string& name);

}  // namespace outside
