// Directory search and the search of a file along a list of folders.

#include <algorithm>

#include "pc/dos/dos.h"
#include "pc/dos/host_folder.h"

namespace pc {

using namespace dos_error;

// Resolves the folder, collects every wanted entry into rec.pending sorted by name, and then hands
// out the first through FindNext. Each later FindNext only pops that queue.
std::uint16_t Dos::FindFirst(std::string_view pattern, std::uint8_t attributes, SearchRec& rec) {
  rec = SearchRec{};
  // Split into the folder and the name pattern of the last component.
  const auto cut = pattern.find_last_of("\\/:");
  const std::string_view folder =
      cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
  const std::string_view name = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  // A volume label search finds none: the drives have no labels.
  if (name.empty() || attributes == attr::kVolumeId) return kNoMoreFiles;

  // A bare pattern such as "*.TXT" searches ".". A folder part keeps its trailing separator, as in
  // "C:\DIR\" or "C:".
  const std::string folder_path = folder.empty() ? std::string(".") : std::string(folder);
  const auto r = Resolve(folder_path);
  if (!r.ok() || !r.value.exists || !r.value.is_dir) return kPathNotFound;

  std::vector<DirEntry> found;
  // Hidden, system and directory entries show only when the caller's attribute byte asks for them;
  // read-only and archive bits never exclude an entry. For example, attributes 0 skips a folder
  // "SUB" but keeps a plain file.
  const std::uint8_t special = attr::kHidden | attr::kSystem | attr::kDirectory;
  const auto wanted = [&](const DirEntry& e) {
    return (e.attr & special & ~attributes) == 0 && MatchesPattern(name, e.name);
  };
  for (auto& e : ListHostFolder(r.value.host)) {
    if (wanted(e)) found.push_back(std::move(e));
  }
  // Folders below the root list "." and ".." as DOS does.
  const DosPath p =
      ParseDosPath(folder_path, current_drive_, [this](char d) { return CurrentDirParts(d); });
  // Components remain only below the root, so only there are "." and ".." looked up on the host.
  // They are kept under the same attribute and pattern test.
  if (!p.parts.empty()) {
    for (const char* dots : {".", ".."}) {
      if (auto e = HostEntry(r.value.host, dots); e && wanted(*e)) found.push_back(*e);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  rec.pending.assign(found.begin(), found.end());
  return FindNext(rec);
}

std::uint16_t Dos::FindNext(SearchRec& rec) {
  if (rec.pending.empty()) return kNoMoreFiles;
  static_cast<DirEntry&>(rec) = std::move(rec.pending.front());
  rec.pending.pop_front();
  return kNone;
}

// Tries the name as given, then each non-empty ";"-separated folder of dir_list. A backslash is
// added unless the folder ends in "\" or ":", so "C:\BIN" gives "C:\BIN\PROG.EXE". Devices and
// folders never count as found, and the result is empty when nothing matches.
std::string Dos::SearchPath(std::string_view name, std::string_view dir_list) {
  const auto is_file = [this](std::string_view path) {
    const auto r = Resolve(path);
    return r.ok() && r.value.device == DosDevice::kNone && r.value.exists && !r.value.is_dir;
  };
  if (name.empty()) return {};
  if (is_file(name)) return std::string(name);
  std::size_t start = 0;
  while (start <= dir_list.size()) {
    auto end = dir_list.find(';', start);
    if (end == std::string_view::npos) end = dir_list.size();
    const std::string_view dir = dir_list.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    std::string candidate(dir);
    if (candidate.back() != '\\' && candidate.back() != ':') candidate += '\\';
    candidate += name;
    if (is_file(candidate)) return candidate;
  }
  return {};
}

}  // namespace pc
