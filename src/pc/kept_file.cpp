#include "pc/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/dos/host_folder.h"

namespace pc {
namespace {

// Syncs a folder, so that a rename in it lasts past a crash of the machine.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

KeptFile ReadKeptFile(const std::string& path) {
  KeptFile kept;
  const TrustedFile file(path);
  kept.refusal = file.refusal();
  kept.why = file.Why();
  if (!file.ok()) return kept;
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(file.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      kept.refusal = TrustedFile::Refusal::kUnreadable;
      kept.why = "it cannot be read";
      kept.contents.clear();
      return kept;
    }
    if (n == 0) return kept;
    kept.contents.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string WriteKeptFile(const std::string& path, std::string_view contents) {
  const auto [folder, name] = SplitHostPath(path);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    chmod(folder.c_str(), 0700);
  }
  // One name for the copy being written: a copy a kill left is removed first (a link
  // there goes itself), and the new one is made by this call or not at all.
  const std::string staged = JoinHostPath(folder, "." + name + ".new");
  unlink(staged.c_str());
  const int fd =
      open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return std::strerror(errno);
  const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
  const int written_errno = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(staged.c_str(), path.c_str()) != 0) {
    const int cause = !written ? written_errno : errno;
    unlink(staged.c_str());
    return std::strerror(cause);
  }
  SyncFolder(folder);
  return {};
}

void RemoveKeptFile(const std::string& path) {
  if (unlink(path.c_str()) == 0) SyncFolder(SplitHostPath(path).first);
}

}  // namespace pc
