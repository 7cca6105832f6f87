/*
 * Picks the files an outside program looks at and reads the start of each. FilesToCheck stats the
 * named path and either takes a regular file as it is or hands a folder to Collect. Collect keeps
 * program files, judged by IsProgramFile unless all files are wanted, and recurses into subfolders
 * when asked. ReadHead then gives each file's first bytes.
 */
#include "files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace outside {
namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Entries are sorted by file name because directory_iterator gives no order. A folder that cannot
// be opened sets `error` and yields no entries.
void Collect(const std::filesystem::path& folder, const FileChoice& choice,
             std::vector<std::string>& files) {
  std::error_code error;
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  std::vector<std::filesystem::path> subfolders;
  for (const auto& entry : entries) {
    // symlink_status does not follow links, so a link counts as neither a regular file nor a
    // folder and is passed over. So is any entry whose status fails.
    const auto status = entry.symlink_status(error);
    if (error) continue;
    if (std::filesystem::is_regular_file(status)) {
      const std::string name = entry.path().filename().string();
      if (choice.all_files || IsProgramFile(name, choice.extra_extensions)) {
        files.push_back(entry.path().string());
      }
    } else if (std::filesystem::is_directory(status)) {
      subfolders.push_back(entry.path());
    }
  }
  // The count is the running total for the whole walk, not this folder's own count.
  if (choice.after_folder) choice.after_folder(files.size());
  if (!choice.subfolders) return;
  // Recursion comes after this folder's files are taken, so a folder's files come before its
  // subfolders' files.
  for (const auto& sub : subfolders) Collect(sub, choice, files);
}

}  // namespace

bool IsProgramFile(const std::string& name, const std::vector<std::string>& extra) {
  // The last dot counts, so "A.TAR.EXE" gives ".EXE". A name with no dot is never a program file.
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = UpperCase(name.substr(dot));
  static constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".SYS", ".BIN", ".DLL",
                                                       ".DRV", ".PIF", ".APP", ".PRG"};
  for (const char* known : kProgramExtensions) {
    if (ext == known) return true;
  }
  // Any four-character extension beginning ".OV", such as ".OVL" or ".OV1".
  if (ext.size() == 4 && ext.compare(0, 3, ".OV") == 0) return true;
  for (const auto& e : extra) {
    if (ext == UpperCase(e)) return true;
  }
  return false;
}

std::optional<std::vector<std::string>> FilesToCheck(const std::string& host_path,
                                                     const FileChoice& choice) {
  // The named path itself may be a link (a drive mapped to a linked folder);
  // links found inside are passed over.
  struct stat info {};
  // stat follows a link on the named path itself. A path that is neither a file nor a folder, such
  // as a FIFO, gives an empty list rather than nothing.
  if (stat(host_path.c_str(), &info) != 0) return std::nullopt;
  std::vector<std::string> files;
  if (S_ISREG(info.st_mode)) {
    files.push_back(host_path);
  } else if (S_ISDIR(info.st_mode)) {
    Collect(host_path, choice, files);
  }
  return files;
}

std::optional<std::string> ReadHead(const std::string& host_path, std::size_t limit) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read sets eof and fail but not bad, so only a real error gives nothing. With limit
  // 128, a 500-byte file yields 129 bytes and a 50-byte file yields 50.
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace outside
