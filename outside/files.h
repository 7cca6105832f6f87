#pragma once
// The files an outside program looks at: a named file, or the files of a folder
// (and its subfolders), program files only unless all files are wanted.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace outside {

struct FileChoice {
  bool subfolders = false;
  bool all_files = false;
  std::vector<std::string> extra_extensions;  // ".OVL" and the like, any case
  // Told the number of files taken so far after each folder (a long walk can show
  // that it is alive).
  std::function<void(std::size_t)> after_folder;
};

// Whether a name has a program-like extension: .COM .EXE .SYS .BIN .OV? .DLL .DRV
// .PIF .APP .PRG, or one of `extra` (compared ignoring case).
bool IsProgramFile(const std::string& name, const std::vector<std::string>& extra);

// The files to look at under `host_path`, a regular file (taken whatever its
// extension) or a folder. Folders are read in name order, their files before their
// subfolders; symbolic links found there and special files are passed over. Nothing when the
// path does not exist.
std::optional<std::vector<std::string>> FilesToCheck(const std::string& host_path,
                                                     const FileChoice& choice);

// Up to `limit` + 1 bytes from the start of a file (so a longer file shows it is
// longer); nothing when it cannot be read.
std::optional<std::string> ReadHead(const std::string& host_path, std::size_t limit);

}  // namespace outside
