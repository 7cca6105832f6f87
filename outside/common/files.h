#pragma once
// The files an outside program looks at: a named file, or the files of a folder
// (and its subfolders), program files only unless all files are wanted.

#include <optional>
#include <string>
#include <vector>

#include "common/folder_walk.h"

namespace outside {

// The files to look at under `host_path`, a regular file (taken whatever its
// extension) or a folder. Folders are read in name order, their files before their
// subfolders; symbolic links found there, special files and what cannot be opened are
// passed over. Nothing when the path does not exist.
std::optional<std::vector<std::string>> FilesToCheck(const std::string& host_path,
                                                     const FileChoice& choice);

// Up to `limit` + 1 bytes from the start of a file (so a longer file shows it is
// longer); nothing when it cannot be read.
std::optional<std::string> ReadHead(const std::string& host_path, std::size_t limit);

}  // namespace outside
