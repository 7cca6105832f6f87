/*
 * Reads host folders and files through POSIX calls and gives the facts DOS needs: case-blind name
 * lookup, and directory entries with attributes, size and packed time. ListHostFolder passes each
 * name through HostEntry, which upper-cases the name and drops whatever is neither a regular file
 * nor a folder.
 */
#include "pc/dos/host_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "pc/dos/dos_path.h"

namespace pc {
namespace {

// Packs the date into the high 16 bits and the time into the low 16 bits, with seconds halved. For
// example, 1990-03-15 10:20:30 gives date 10<<9|3<<5|15 and time 10<<11|20<<5|15. Times before
// 1980 become 1980-01-01 00:00.
std::uint32_t PackedTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) return (1u << 5 | 1u) << 16;  // DOS dates start in 1980
  const auto date =
      static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const auto time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

}  // namespace

std::optional<std::string> FindInFolder(const std::string& folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  struct stat st {};
  // lstat lets an exact name count even when it is a dangling link. Only when the exact name is
  // absent does the scan look for a case-blind match.
  if (lstat(JoinHostPath(folder, name).c_str(), &st) == 0) return name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = readdir(dir)) {
    const std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (EqualNoCase(n, name) && (!best || n < *best)) best = std::string(n);
  }
  closedir(dir);
  return best;
}

std::optional<std::string> WorkingFolder() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer) || buffer[0] != '/') return std::nullopt;
  return std::string(buffer);
}

bool IsHostFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::pair<std::string, std::string> SplitHostPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::optional<DirEntry> HostEntry(const std::string& path, const std::string& name) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  DirEntry e;
  e.name = UpperAscii(name);
  if (S_ISDIR(st.st_mode)) {
    e.attr = attr::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.attr = attr::kArchive;
    // Sizes above 0xFFFFFFFF are capped at that value, the largest a 32-bit DOS size holds.
    e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
  } else {
    return std::nullopt;
  }
  // A file with no write bit for anyone is read-only. A name starting with a dot, other than "."
  // and "..", is hidden.
  if ((st.st_mode & 0222) == 0) e.attr |= attr::kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") e.attr |= attr::kHidden;
  e.time = PackedTime(st.st_mtime);
  return e;
}

std::vector<DirEntry> ListHostFolder(const std::string& folder) {
  std::vector<DirEntry> out;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* d = readdir(dir)) {
    const std::string n = d->d_name;
    if (n == "." || n == "..") continue;
    if (auto e = HostEntry(JoinHostPath(folder, n), n)) out.push_back(std::move(*e));
  }
  closedir(dir);
  return out;
}

}  // namespace pc
