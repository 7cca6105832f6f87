/*
 * Turns a host path into a DOS path the shell can read, and back again. When the DOS path fails
 * IsSafeDosPath, the file is printed under its deepest acceptable folder as an alias made from a
 * hash of the whole DOS path. ResolveAlias finds the file again by hashing the DOS path of each
 * regular file under that folder until one matches.
 */
#include "common/safe_name.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace outside {
namespace {

constexpr std::size_t kMaxPrinted = 64;
constexpr std::size_t kAliasLength = 9;  // "~" and eight hex digits

// Each byte is XORed in and the 32-bit value is then multiplied, wrapping on overflow, so every
// byte of the path affects the alias.
std::uint32_t Fingerprint(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string AliasName(std::string_view dos) {
  char name[16];
  std::snprintf(name, sizeof name, "~%08X", static_cast<unsigned>(Fingerprint(dos)));
  return name;
}

bool IsAliasName(std::string_view name) {
  if (name.size() != kAliasLength || name[0] != '~') return false;
  for (const char c : name.substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Depth first, links passed over: the first regular file whose printed DOS path
// the alias stands for.
std::optional<std::string> FindByAlias(const DriveMap& drives, const std::filesystem::path& folder,
                                       std::string_view alias) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const auto status = entry.symlink_status(error);
    if (error) continue;
    const std::string path = entry.path().string();
    if (std::filesystem::is_regular_file(status)) {
      // A file the drive map cannot translate is hashed by its host path, as PrintableDosPath
      // does.
      if (AliasName(drives.ToDos(path).value_or(path)) == alias) return path;
    } else if (std::filesystem::is_directory(status)) {
      if (auto found = FindByAlias(drives, entry.path(), alias)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsSafeDosPath(std::string_view dos) {
  if (dos.size() > kMaxPrinted) return false;
  for (const unsigned char c : dos) {
    if (c <= ' ' || c == 0x7F || c == '[' || c == ']' || c == '^') return false;
  }
  return true;
}

std::string PrintableDosPath(const DriveMap& drives, const std::string& host_path) {
  const std::string dos = drives.ToDos(host_path).value_or(host_path);
  if (IsSafeDosPath(dos)) return dos;
  // The folders above it, deepest first, until one is safe with the alias behind.
  std::string folder = dos;
  // For "C:\MY GAMES\A B.EXE", the path "C:\MY GAMES\~…" still holds a blank, so the loop goes on
  // to "C:" and prints "C:\~" followed by the digits.
  for (;;) {
    const auto cut = folder.rfind('\\');
    if (cut == std::string::npos) break;
    folder.resize(cut);
    const std::string printed = folder + "\\" + AliasName(dos);
    if (IsSafeDosPath(printed)) return printed;
  }
  // Reached when the DOS path has no backslash or no folder prefix passes; its first two
  // characters stand as the drive.
  return dos.substr(0, 2) + "\\" + AliasName(dos);
}

std::optional<std::string> ResolveAlias(const DriveMap& drives, std::string_view dos) {
  const auto cut = dos.rfind('\\');
  if (cut == std::string_view::npos || !IsAliasName(dos.substr(cut + 1))) return std::nullopt;
  const auto folder = drives.ToHost(dos.substr(0, cut));
  if (!folder) return std::nullopt;
  return FindByAlias(drives, *folder, dos.substr(cut + 1));
}

}  // namespace outside
