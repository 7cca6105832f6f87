#pragma once
// Host folders as the DOS services see them: entries found without regard to
// case, and the DOS facts (attributes, packed time, size) of a host file.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos/dos.h"

namespace pc {

// The name of the entry of `folder` that `name` denotes: `name` itself when it
// exists, else the first (in byte order) whose name equals it without regard to
// case; nullopt when there is none.
std::optional<std::string> FindInFolder(const std::string& folder, const std::string& name);

bool IsHostFolder(const std::string& path);
// The folder this process works in; nullopt when it was removed or the system
// cannot give its path (it lies outside the process's root).
std::optional<std::string> WorkingFolder();
std::string JoinHostPath(const std::string& folder, const std::string& name);
// (folder, last component)
std::pair<std::string, std::string> SplitHostPath(const std::string& path);

// The directory entry DOS would list for the host file `path`, under `name`
// (upper-cased); nullopt for what DOS cannot show (sockets, devices, pipes).
std::optional<DirEntry> HostEntry(const std::string& path, const std::string& name);

// Every entry of a host folder as DOS lists it, "." and ".." left out.
std::vector<DirEntry> ListHostFolder(const std::string& folder);

}  // namespace pc
