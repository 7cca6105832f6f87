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
// The file can be opened for reading (it is closed again): the test for program
// files, which their users seldom may write.
bool FileReadable(pc::Dos& dos, std::string_view name);
// A search of `dir` + "*.*" with any attribute finds an entry.
bool DirectoryHasFiles(pc::Dos& dos, std::string_view dir);
// The current directory of a drive (0: the current drive, 1: A, ...), always
// ending in "\".
std::string CurrentDirectory(pc::Dos& dos, std::uint8_t drive = 0);
// The current directory when `name` exists there (by `exists`); else the folder
// of the first match along `search_path` (DOS folders separated by ";"), ending
// in "\"; empty when it is found nowhere.
std::string ProgramDirectory(pc::Dos& dos, std::string_view search_path, std::string_view name,
                             bool (*exists)(pc::Dos&, std::string_view) = FileExists);

}  // namespace korvane::text
