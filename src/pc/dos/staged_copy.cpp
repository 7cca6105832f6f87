#include "pc/dos/staged_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/dos/dos.h"
#include "pc/dos/host_folder.h"
#include "pc/trusted_file.h"

namespace pc {

using namespace dos_error;

namespace staged {

std::string FileNamedBy(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string file = real;
  std::free(real);
  return file;
}

namespace {

// The name a staged file gets once it is whole and synced, while it is copied
// over a file with further names: it can never be the name of a half-written one.
std::string WholeName(const std::string& folder, const std::string& name) {
  return JoinHostPath(folder, "." + name + ".whole");
}

// Where a whole copy that is not put back goes when it is the user's own.
std::string SetAsideName(const std::string& folder, const std::string& name) {
  return JoinHostPath(folder, "." + name + ".set-aside");
}

// Makes a rename in `folder` last past a crash of the machine.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Copies `from` from byte `at` to its end into `to` at the same place, and syncs
// `to`; a DOS error code.
std::uint16_t CopyRest(int from, int to, std::uint64_t at) {
  char buffer[16384];
  auto pos = static_cast<off_t>(at);
  for (;;) {
    const ssize_t n = pread(from, buffer, sizeof buffer, pos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, false);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = pwrite(to, buffer + done, static_cast<std::size_t>(n - done), pos + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 && !DiskFull(errno) ? FromErrno(errno, true) : kDiskWriteError;
      done += w;
    }
    pos += n;
  }
  if (fsync(to) != 0) return FromErrno(errno, true);
  return kNone;
}

// Whether the first `size` bytes of `a` and `b` are the same.
bool SameStart(int a, int b, std::uint64_t size) {
  char in_a[8192];
  char in_b[sizeof in_a];
  for (std::uint64_t at = 0; at < size;) {
    const std::size_t want = std::min<std::uint64_t>(sizeof in_a, size - at);
    const ssize_t n = pread(a, in_a, want, static_cast<off_t>(at));
    if (n <= 0 || pread(b, in_b, static_cast<std::size_t>(n), static_cast<off_t>(at)) != n ||
        std::memcmp(in_a, in_b, static_cast<std::size_t>(n)) != 0) {
      return false;
    }
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

enum class PutBack : std::uint8_t { kDone, kRefused, kFailed };

// Puts the trusted whole `copy` into `target` when the target is what an
// in-place copy that was cut short leaves. That copy truncates the file and then
// writes it from the start, so a kill at any point leaves the first bytes of the
// whole copy, none to all of them; a file copied in or edited since (or deleted:
// the copy never removes it) is no such start. Only the rest is written, into
// the file as it is: it keeps its mode, owner and further names.
PutBack PutBackInto(const TrustedFile& copy, const std::string& target, const std::string& name,
                    std::string& why) {
  const int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const bool gone = errno == ENOENT;
    why = name + (gone ? " was deleted since" : " cannot be written");
    return gone ? PutBack::kRefused : PutBack::kFailed;
  }
  struct stat st {};
  PutBack result = PutBack::kRefused;
  if (fstat(fd, &st) != 0) {
    why = name + " cannot be read";
    result = PutBack::kFailed;
  } else if (!S_ISREG(st.st_mode)) {
    why = name + " is not a plain file";
  } else if (st.st_uid != copy.owner()) {
    why = name + " belongs to another user";
  } else if (static_cast<std::uint64_t>(st.st_size) > copy.size() ||
             !SameStart(fd, copy.fd(), static_cast<std::uint64_t>(st.st_size))) {
    why = name + " holds other contents";
  } else if (CopyRest(copy.fd(), fd, static_cast<std::uint64_t>(st.st_size)) != kNone) {
    why = name + " could not be written";
    result = PutBack::kFailed;
  } else {
    result = PutBack::kDone;
  }
  close(fd);
  return result;
}

// Settles a whole copy that `target` (host path, `name` in `folder`) has beside
// it; a line for the user when it was there and not put back, else empty.
std::string SettleWholeCopy(const std::string& folder, const std::string& name,
                            const std::string& target) {
  const std::string whole = WholeName(folder, name);
  struct stat st {};
  if (lstat(whole.c_str(), &st) != 0) return {};
  const TrustedFile copy(whole);
  std::string why;
  PutBack result = PutBack::kRefused;
  if (copy.ok()) {
    result = PutBackInto(copy, target, name, why);
    if (result == PutBack::kDone) {
      unlink(whole.c_str());
      return {};
    }
  } else {
    why = copy.Why();
  }
  std::string fate = "it is left alone";
  if (result == PutBack::kFailed) {
    fate = "it stays for the next start";
  } else if (copy.ok() || copy.refusal() == TrustedFile::Refusal::kWritableByOthers) {
    // The user's own file: set aside, it is not offered again at every start.
    const std::string aside = SetAsideName(folder, name);
    if (rename(whole.c_str(), aside.c_str()) == 0) {
      SyncFolder(folder);
      fate = "it is set aside as " + aside;
    }
  }
  return name + ": the copy an interrupted save left (" + whole + ") was not put back: " + why +
         "; " + fate + ".";
}

}  // namespace
}  // namespace staged

std::string Dos::RemoveStagedLeftovers(std::string_view path) {
  const auto r = Resolve(path);
  if (!r.ok() || r.value.device != DosDevice::kNone) return {};
  // Staged files lie beside the file a link names.
  const std::string target = staged::FileNamedBy(r.value.host);
  const auto [folder, name] = SplitHostPath(target);
  std::string note = staged::SettleWholeCopy(folder, name, target);
  // The names CreateStaged makes while it writes: "." + name + "." and six characters.
  const std::string prefix = "." + name + ".";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return note;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view found = entry->d_name;
    if (found.size() != prefix.size() + staged::kSuffixLength || !found.starts_with(prefix)) {
      continue;
    }
    const std::string host = JoinHostPath(folder, std::string(found));
    struct stat st {};
    if (lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(host.c_str());
  }
  closedir(dir);
  return note;
}

std::uint16_t Dos::PutStagedInPlace(const OpenFile& f) {
  // Whole and synced, the copy gets the name that says so before the target is
  // touched: a kill during the copy below leaves it for the next start to finish.
  const auto [folder, name] = SplitHostPath(f.staged_target);
  const std::string whole = staged::WholeName(folder, name);
  if (rename(f.staged_temp.c_str(), whole.c_str()) != 0) {
    const std::uint16_t error = FromErrno(errno, true);
    unlink(f.staged_temp.c_str());
    return error;
  }
  staged::SyncFolder(folder);
  const std::uint16_t error = CopyWholeInPlace(whole, f.staged_target);
  // A failed copy leaves the whole contents beside the file, for the next start.
  if (error == kNone) unlink(whole.c_str());
  return error;
}

std::uint16_t Dos::CopyWholeInPlace(const std::string& whole, const std::string& target) {
  const int from = open(whole.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return FromErrno(errno, false);
  // The file keeps its own mode: the whole copy is for its owner alone.
  const int to = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (to < 0) {
    const std::uint16_t error = FromErrno(errno, true);
    close(from);
    return error;
  }
  std::uint16_t error = staged::CopyRest(from, to, 0);
  if (close(to) != 0 && error == kNone) error = FromErrno(errno, true);
  close(from);
  return error;
}

}  // namespace pc
