#pragma once
// The list of what a scan leaves out, a plain-text file beside KORVANE.CFG
// (LeaveOutListPath()). A list someone else planted or could change would hide files
// from every scan, so it is read only through the trust check (trusted_file). One entry
// a line; blanks at either end and the CR of a DOS line end are dropped, and empty lines
// and lines that start with `#` are passed over:
//   /host/path    that folder with all below it, or that file
//   C:\DOS\PATH   the same, through the run's drive map (a drive it does not map: nothing)
//   pattern       every file or folder of that name: `*` any run of characters, `?` one,
//                 the letters A to Z in any case
// A path is told by its device and inode, taken when the list is read (following
// links), so no link or other drive leading to it is a way round.

#include <sys/stat.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dos_path.h"

namespace outside {

// A line of the list that leaves nothing out: neither a full path nor a name.
struct UnusableLine {
  std::size_t number = 0;  // counted from 1
  std::string text;
};

class LeaveOutList {
 public:
  // No list: nothing is left out.
  LeaveOutList() = default;
  // The list at `path` (none when empty or missing), its DOS paths through `drives`.
  static LeaveOutList Read(const std::string& path, const DriveMap& drives);

  // The list was there and is trusted: what it names is left out.
  bool in_force() const { return in_force_; }
  // Why a list that is there is not used (one clause that says what to do), else empty.
  const std::string& refused() const { return refused_; }
  const std::vector<UnusableLine>& unusable() const { return unusable_; }

  // Whether the file or folder `name`, of status `info`, is left out.
  bool Lists(const std::string& name, const struct stat& info) const;

 private:
  void Take(std::size_t number, const std::string& line, const DriveMap& drives);

  bool in_force_ = false;
  std::string refused_;
  std::vector<UnusableLine> unusable_;
  std::vector<std::string> patterns_;
  std::set<std::pair<dev_t, ino_t>> paths_;
};

// Whether `name` matches `pattern`: `*` any run of characters (none too), `?` one
// character (of UTF-8), every other character itself, the letters A to Z in any case.
bool NameMatches(std::string_view pattern, std::string_view name);

}  // namespace outside
