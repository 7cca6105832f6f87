#pragma once
// The walk over the files an outside program looks at, on descriptors: each folder
// and each file is opened relative to its folder without following a link, so a
// link swapped in during the walk is never followed and a path of any length can be
// opened. What cannot be entered or opened is reported, never dropped.

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "common/unique_fd.h"

namespace outside {

struct FileChoice {
  bool subfolders = false;
  bool all_files = false;
  std::vector<std::string> extra_extensions;  // ".OVL" and the like, any case
  // Whether the root itself may be a link (a drive mapped to a linked folder);
  // without, each folder of the root's path is opened without following one.
  bool root_links = true;
  // Told the number of files taken so far after each folder (a long walk can show
  // that it is alive).
  std::function<void(std::size_t)> after_folder;
  // Asked before each entry: true ends the walk there (a break).
  std::function<bool()> stop;
  // Asked before each file: false visits it without opening it (no descriptor, no
  // status; only whether it can be read), for a visitor that has it opened by path.
  // Unset: every file is opened.
  std::function<bool()> want_descriptor;
  // Whether a folder (given its status) is left out with all below it; a root file
  // is left out with the folder that holds it. Told by device and inode, not by its
  // path, since a link may lead to it under another name.
  std::function<bool(const struct stat&)> leave_out;
  // Asked of each folder and file below the root that the walk would take, with its
  // name and status (after `leave_out`): true leaves it out, a folder with all below
  // it, unvisited. Asked once for each, so what it leaves out can be counted.
  std::function<bool(const std::string& name, const struct stat&)> excluded;
};

// Why an entry of the walk cannot be looked at.
enum class WalkProblem {
  kNone,
  kFileUnreadable,    // the file cannot be opened for reading
  kFolderUnreadable,  // the folder cannot be opened or listed
  kTooDeep,           // no descriptor is left to open it (too many folders deep)
  kNotAFile,          // the root is neither a regular file nor a folder (a FIFO, a device),
                      // or a file of /proc or /sys
};

struct WalkEntry {
  // The root as given, then the names below it.
  std::string path;
  WalkProblem problem = WalkProblem::kNone;
  int error = 0;  // errno of the problem
  // The file opened read-only (kNone only, unless the choice wanted no descriptor),
  // valid while the entry is visited; a caller that keeps it duplicates it.
  int file = -1;
  struct stat info {};  // of the opened file
};

// Whether a name has a program-like extension: .COM .EXE .SYS .BIN .OV? .DLL .DRV
// .PIF .APP .PRG, or one of `extra` (compared ignoring case).
bool IsProgramFile(const std::string& name, const std::vector<std::string>& extra);

// Visits the files under `root`, a regular file (taken whatever its extension) or a
// folder. Folders are read in name order, their files
// before their subfolders; symbolic links and special files found there are passed
// over. A file or folder that cannot be opened, and a root that is a special file, is
// visited with its problem. Returns 0, or the errno of the root when it cannot be
// walked at all.
int WalkFiles(const std::string& root, const FileChoice& choice,
              const std::function<void(const WalkEntry&)>& visit);

// The folder that holds `absolute_path`, each folder of the path opened from the root
// without following a link, and the last name of the path. Invalid (errno set) when a
// folder on the way is missing or is a link.
UniqueFd OpenParentNoFollow(const std::string& absolute_path, std::string& name);

}  // namespace outside
