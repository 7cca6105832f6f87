#pragma once
// DOS path names taken apart and put together again: drive letter, components
// from the root, "." and ".." applied; device names; wildcard patterns. Pure
// functions on text; nothing here touches the host.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// A DOS path with its drive and its components from the root ("." and ".."
// applied; ".." at the root stays at the root). No components: the root itself.
struct DosPath {
  char drive = 'C';
  std::vector<std::string> parts;

  // "C:\DIR\NAME", the components as given (case kept).
  std::string Text() const;
};

// The components of the current directory of a drive (upper-case letter).
using CurrentDirOf = std::function<std::vector<std::string>(char drive)>;

// Takes `path` apart: an optional "X:" drive (else `current_drive`), "\" or "/"
// between components; a path not starting at the root continues the current
// directory of its drive.
DosPath ParseDosPath(std::string_view path, char current_drive, const CurrentDirOf& current_dir);

// Devices DOS knows by name in any folder and with any extension.
enum class DosDevice { kNone, kNul, kCon, kPrinter, kSerial };
DosDevice DeviceOf(std::string_view component);

// A name matches a DOS wildcard pattern: name and extension are compared apart
// (split at the last "."); "?" matches one character or none at the end of its
// part, "*" the rest of its part; letters compare without case.
bool MatchesPattern(std::string_view pattern, std::string_view name);

std::string UpperAscii(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace pc
