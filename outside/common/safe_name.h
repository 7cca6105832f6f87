#pragma once
// Names as the reference programs print them. The shell reads their lines as its
// only input: a blank ends a path, brackets hold a virus identifier, "^C" marks a
// break and control characters move the cursor, and the clean-up queue keeps 64
// characters of a path. A name that could read as any of these is printed as a
// short alias, which the disinfector maps back to the file.

#include <optional>
#include <string>
#include <string_view>

#include "common/dos_path.h"

namespace outside {

// Whether a DOS path can be printed as it is: at most 64 characters, none of them
// a blank, a control character, a bracket or "^".
bool IsSafeDosPath(std::string_view dos);

// The DOS path to print for a host path: its DOS path when that is safe, else the
// deepest folder above it whose path is safe, followed by "~" and eight hex digits
// that stand for the whole DOS path ("C:\GAMES\~1A2B3C4D").
std::string PrintableDosPath(const DriveMap& drives, const std::string& host_path);

// The host path of a file an alias stands for, found below the alias's folder;
// nothing when `dos` is no alias or no file there matches it.
std::optional<std::string> ResolveAlias(const DriveMap& drives, std::string_view dos);

}  // namespace outside
