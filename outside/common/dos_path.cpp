#include "common/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace outside {
namespace {

// The unsigned char cast keeps toupper defined for bytes above 127.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string WithoutTrailingSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string MatchName(const std::string& folder, const std::string& name) {
  struct stat info {};
  const std::string exact = folder + "/" + name;
  // lstat lets an exact name win even when it is a link; otherwise the first case-insensitive
  // match in directory order is taken.
  if (lstat(exact.c_str(), &info) == 0) return name;
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (const dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

DriveMap DriveMap::FromEnvironment() {
  // A set but empty variable gives a map with no drives, so every path with a drive letter then
  // fails.
  if (const char* text = std::getenv("KORVANE_DRIVES")) return Parse(text);
  DriveMap map;
  map.drives_.push_back({'C', WithoutTrailingSlash(CurrentFolder())});
  map.drives_.push_back({'Z', ""});
  return map;
}

DriveMap DriveMap::Parse(std::string_view text) {
  DriveMap map;
  // Entries are separated by ";"; a ";" inside a folder name is kept, since only
  // a letter and "=" start a new entry.
  const auto starts_entry = [&](std::size_t at) {
    return at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) &&
           text[at + 1] == '=';
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while ((end = text.find(';', end)) != std::string_view::npos && !starts_entry(end + 1)) ++end;
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    if (entry.size() >= 2 && std::isalpha(static_cast<unsigned char>(entry[0])) &&
        entry[1] == '=') {
      // Entries without a letter and '=' are dropped; a repeated letter is stored twice, but
      // Folder returns the first.
      map.drives_.push_back({Upper(entry[0]), WithoutTrailingSlash(std::string(entry.substr(2)))});
    }
    start = end + 1;
  }
  return map;
}

std::optional<std::string> DriveMap::Folder(char letter) const {
  for (const Drive& d : drives_) {
    if (d.letter == Upper(letter)) return d.folder;
  }
  return std::nullopt;
}

std::optional<std::string> DriveMap::ToHost(std::string_view dos_path) const {
  std::string folder;
  std::string_view rest = dos_path;
  bool on_drive = true;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    const auto drive = Folder(dos_path[0]);
    if (!drive) return std::nullopt;
    folder = *drive;
    rest = dos_path.substr(2);
  } else if (!dos_path.empty() && (dos_path[0] == '\\' || dos_path[0] == '/')) {
    const auto drive = Folder('C');
    if (!drive) return std::nullopt;
    folder = *drive;
  } else {
    folder = WithoutTrailingSlash(CurrentFolder());
    on_drive = false;
  }
  // Names below the drive's folder; ".." never climbs above it.
  const std::size_t floor = on_drive ? folder.size() : 0;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string name(rest.substr(start, end - start));
    if (name == "..") {
      const auto slash = folder.rfind('/');
      if (slash != std::string::npos && slash >= floor) folder.resize(slash);
    } else if (!name.empty() && name != ".") {
      folder += "/" + MatchName(folder, name);
    }
    start = end + 1;
  }
  // A path that reduces to the empty root, such as "Z:" with Z mapped to the root, comes back as
  // "/".
  return folder.empty() ? std::string("/") : folder;
}

std::optional<std::string> DriveMap::ToDos(const std::string& host_path) const {
  const Drive* best = nullptr;
  for (const Drive& d : drives_) {
    const bool under = host_path.compare(0, d.folder.size(), d.folder) == 0 &&
                       (host_path.size() == d.folder.size() || host_path[d.folder.size()] == '/');
    // The root's empty folder matches every absolute path, so it is the fallback: with C at "/w"
    // and Z at the root, "/w/A" gives "C:\A" and "/etc" gives "Z:\etc".
    if (under && (!best || d.folder.size() > best->folder.size())) best = &d;
  }
  if (!best) return std::nullopt;
  std::string dos = std::string(1, best->letter) + ":";
  std::string rest = host_path.substr(best->folder.size());
  if (rest.empty()) rest = "/";
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return dos + rest;
}

}  // namespace outside
