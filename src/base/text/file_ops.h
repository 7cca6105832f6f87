#pragma once
// File utilities shared by both programs, on the machine's DOS.

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/dos.h"

namespace korvane::text {

// The file can be opened for reading and writing (it is closed again; errors are
// swallowed): a read-only file therefore counts as missing.
bool FileExists(pc::Dos& dos, std::string_view name);
// A search of `dir` + "*.*" with any attribute finds an entry.
bool DirectoryHasFiles(pc::Dos& dos, std::string_view dir);
// The current directory of a drive (0: the current drive, 1: A, ...), always
// ending in "\".
std::string CurrentDirectory(pc::Dos& dos, std::uint8_t drive = 0);
// The current directory when `name` exists there; else the folder of the first
// match along `search_path` (DOS folders separated by ";"), ending in "\"; empty
// when it is found nowhere.
std::string ProgramDirectory(pc::Dos& dos, std::string_view search_path, std::string_view name);

}  // namespace korvane::text
