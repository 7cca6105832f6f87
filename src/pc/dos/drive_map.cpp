/*
 * Keeps one host folder per drive letter, with A to Z at indexes 0 to 25, and converts between
 * host and DOS views. Normal gives each root one form so that DosFormOf can test host paths
 * against roots by prefix through Below. Root, Letters and EnvironmentText only read the table.
 */
#include "pc/dos/drive_map.h"

#include <filesystem>

#include "pc/dos/dos_path.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Either case maps to the same index, so 'c' and 'C' both give 2. Anything else gives -1, which
// callers treat as unmapped.
int Index(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// Absolute, lexically normal, no trailing slash (except the root); symbolic
// links resolved where the folder exists, so that paths compare reliably.
std::string Normal(const fs::path& p) {
  std::error_code ec;
  fs::path n = fs::weakly_canonical(p, ec);
  // When weakly_canonical reports an error, the lexically normal form is used instead, so a root
  // is still set.
  if (ec) n = p.lexically_normal();
  std::string s = n.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The components of `path` behind `root` when `root` holds it.
std::optional<std::vector<std::string>> Below(const std::string& root, const std::string& path) {
  // The host root holds every absolute path. Any other root must match whole components, so
  // "/srv/work" holds "/srv/work/x" but not "/srv/workshop".
  if (root == "/") {
    if (path.empty() || path[0] != '/') return std::nullopt;
  } else if (path.compare(0, root.size(), root) != 0 ||
             (path.size() > root.size() && path[root.size()] != '/')) {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  for (const auto& c : fs::path(path.substr(root == "/" ? 0 : root.size())).relative_path()) {
    if (!c.empty()) parts.push_back(c.string());
  }
  return parts;
}

}  // namespace

DriveMap::DriveMap(const std::string& start_folder,
                   const std::vector<std::pair<char, std::string>>& extra) {
  const fs::path start = fs::path(start_folder).is_absolute()
                             ? fs::path(start_folder)
                             : fs::absolute(fs::path(start_folder));
  // Index 2 is C: and index 25 is Z:. The extra pairs are applied afterwards, so a pair for C or Z
  // replaces the default.
  roots_[2] = Normal(start);
  roots_[25] = std::string(1, '/');  // Z: is the host root
  for (const auto& [letter, folder] : extra) {
    const int i = Index(letter);
    if (i < 0) continue;
    const fs::path p(folder);
    roots_[i] = Normal(p.is_absolute() ? p : start / p);
  }
}

std::optional<std::string> DriveMap::Root(char letter) const {
  const int i = Index(letter);
  if (i < 0 || roots_[i].empty()) return std::nullopt;
  return roots_[i];
}

std::vector<char> DriveMap::Letters() const {
  std::vector<char> out;
  for (int i = 0; i < 26; ++i) {
    if (!roots_[i].empty()) out.push_back(static_cast<char>('A' + i));
  }
  return out;
}

std::string DriveMap::EnvironmentText() const {
  std::string out;
  for (const char letter : Letters()) {
    if (!out.empty()) out += ';';
    out += letter;
    out += '=';
    out += roots_[letter - 'A'];
  }
  return out;
}

std::optional<std::string> DriveMap::DosFormOf(const std::string& host_path) const {
  if (host_path.empty() || host_path[0] != '/') return std::nullopt;
  std::string lexical = fs::path(host_path).lexically_normal().string();
  while (lexical.size() > 1 && lexical.back() == '/') lexical.pop_back();
  const std::string canonical = Normal(host_path);
  int best = -1;
  std::vector<std::string> best_parts;
  // Both the path as written and its link-resolved form are tried, so a path reached through a
  // link still finds its drive. The longest matching root wins, and on a tie the first one found
  // is kept. For example, with C:=/srv/work and Z:=/, "/srv/work/a" gives "C:\A".
  for (const std::string& form : {lexical, canonical}) {
    for (int i = 0; i < 26; ++i) {
      if (roots_[i].empty()) continue;
      const auto parts = Below(roots_[i], form);
      if (parts && (best < 0 || roots_[i].size() > roots_[best].size())) {
        best = i;
        best_parts = *parts;
      }
    }
  }
  if (best < 0) return std::nullopt;
  DosPath p;
  p.drive = static_cast<char>('A' + best);
  for (const auto& part : best_parts) p.parts.push_back(UpperAscii(part));
  return p.Text();
}

}  // namespace pc
