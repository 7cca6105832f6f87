#pragma once
// Drive letters mapped to host folders. By default C: is the folder the program
// was started in and Z: is the host root; further mappings add or replace.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pc {

class DriveMap {
 public:
  // `start_folder` is the host folder of C:; `extra` are (letter, folder) pairs
  // applied in order. Folders are made absolute against `start_folder`.
  DriveMap(const std::string& start_folder, const std::vector<std::pair<char, std::string>>& extra);

  // The host folder of a drive (letter in either case); nullopt when unmapped.
  std::optional<std::string> Root(char letter) const;
  std::vector<char> Letters() const;

  // The map as outside programs get it: "C=/home/ann/work;Z=/", letters in order.
  std::string EnvironmentText() const;

  // An absolute host path written as a DOS path under the most specific mapped
  // drive, components upper-cased: "/usr/bin" gives "Z:\USR\BIN". Nullopt when
  // no drive holds it.
  std::optional<std::string> DosFormOf(const std::string& host_path) const;

 private:
  std::array<std::string, 26> roots_{};  // empty: unmapped
};

}  // namespace pc
