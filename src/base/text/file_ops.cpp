/*
 * Probes files and folders through DOS without raising: trial opens are closed again, and failures
 * become false or a fallback.
 */
#include "base/text/file_ops.h"

namespace korvane::text {

bool FileExists(pc::Dos& dos, std::string_view name) {
  const auto r = dos.Open(name, pc::OpenMode::kReadWrite);
  if (!r.ok()) return false;
  dos.Close(r.value);
  return true;
}

bool FileReadable(pc::Dos& dos, std::string_view name) {
  const auto r = dos.Open(name, pc::OpenMode::kRead);
  if (!r.ok()) return false;
  dos.Close(r.value);
  return true;
}

bool DirectoryHasFiles(pc::Dos& dos, std::string_view dir) {
  pc::SearchRec rec;
  // FindFirst gives 0 when an entry matches; `dir` should end in a backslash, as CurrentDirectory
  // returns it.
  return dos.FindFirst(std::string(dir) + "*.*", pc::attr::kAnyFile, rec) == 0;
}

std::string CurrentDirectory(pc::Dos& dos, std::uint8_t drive) {
  // Drive 3 gives letter 'C'; drive 0 passes '\0' for the current drive.
  const char letter = drive == 0 ? '\0' : static_cast<char>('A' + drive - 1);
  const auto r = dos.CurrentDirectory(letter);
  // An unknown drive reads as its root, as DOS programs saw it.
  std::string dir = r.ok() ? r.value : std::string{letter, ':', '\\'};
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

std::string ProgramDirectory(pc::Dos& dos, std::string_view search_path, std::string_view name,
                             bool (*exists)(pc::Dos&, std::string_view)) {
  // Otherwise the found path is cut after its last backslash: "C:\DOS\KV.EXE" gives "C:\DOS\".
  if (exists(dos, name)) return CurrentDirectory(dos, 0);
  const std::string found = dos.SearchPath(name, search_path);
  const auto slash = found.rfind('\\');
  return slash == std::string::npos ? std::string() : found.substr(0, slash + 1);
}

}  // namespace korvane::text
