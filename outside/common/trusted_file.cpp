/*
 * Opens a file or folder only after two checks. Before looks at the name without following a link
 * and refuses a link or the wrong kind unopened. Judged then applies Judge to the opened
 * descriptor's own status, so a name swapped between the look and the open is still caught. Judge
 * requires the right kind, the effective user as owner, and no group or other write bit.
 * DistrustText turns a refusal into a line for the user.
 */
#include "common/trusted_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace outside {
namespace {

// O_NOFOLLOW makes a link at the last name fail with ELOOP, and O_NONBLOCK keeps the open of a
// FIFO from waiting for a writer.
constexpr int kAlways = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

Trusted Refused(Distrust distrust, int error = 0) {
  Trusted refused;
  refused.distrust = distrust;
  refused.error = error;
  return refused;
}

// Why an open without following a link failed.
Trusted FromError(int error) {
  switch (error) {
    case ENOENT:
      return Refused(Distrust::kMissing);
    case ELOOP:
      return Refused(Distrust::kLink);
    case ENXIO:  // a FIFO without a reader, opened for writing
    case ENOTDIR:
    case EISDIR:
      return Refused(Distrust::kNotPlain);
    default:
      return Refused(Distrust::kUnopened, error);
  }
}

// What is at `name` before it is opened: a link or something of the wrong kind
// is refused unopened (opening a device can do something).
Distrust Before(int dir, const std::string& name, bool folder, int& error) {
  struct stat there {};
  if (fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    error = errno;
    // Only a missing name is told apart; any other failure is kUnopened with its errno.
    return error == ENOENT ? Distrust::kMissing : Distrust::kUnopened;
  }
  const Distrust distrust = Judge(there, folder);
  // Owner and permissions are left to Judged, which sees the object actually opened.
  return distrust == Distrust::kLink || distrust == Distrust::kNotPlain ? distrust
                                                                        : Distrust::kNone;
}

Trusted Judged(UniqueFd fd, bool folder) {
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) return Refused(Distrust::kUnopened, errno);
  if (const Distrust distrust = Judge(info, folder); distrust != Distrust::kNone) {
    return Refused(distrust);
  }
  Trusted trusted;
  trusted.fd = std::move(fd);
  return trusted;
}

}  // namespace

Distrust Judge(const struct stat& info, bool folder) {
  if (S_ISLNK(info.st_mode)) return Distrust::kLink;
  if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) return Distrust::kNotPlain;
  if (info.st_uid != geteuid()) return Distrust::kOtherOwner;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Distrust::kOthersWrite;
  return Distrust::kNone;
}

Trusted OpenTrustedFile(int dir, const std::string& name, int flags) {
  // The descriptor's own status decides after the open.
  int error = 0;
  const Distrust before = Before(dir, name, false, error);
  // A missing file is let through only when the flags ask to create it, and mode 0600 below
  // applies only then.
  if (before != Distrust::kNone && !(before == Distrust::kMissing && (flags & O_CREAT) != 0)) {
    return Refused(before, error);
  }
  UniqueFd fd(openat(dir, name.c_str(), flags | kAlways, 0600));
  if (!fd.valid()) return FromError(errno);
  return Judged(std::move(fd), false);
}

Trusted OpenTrustedFolder(const std::string& path, bool make) {
  if (make) {
    // The folders above it as well (a data folder not made yet), private as it is.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      mkdir(path.substr(0, slash).c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
  }
  int error = 0;
  if (const Distrust before = Before(AT_FDCWD, path, true, error); before != Distrust::kNone) {
    return Refused(before, error);
  }
  // O_DIRECTORY makes the open fail with ENOTDIR if something other than a folder was put there
  // after Before.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | kAlways));
  if (!fd.valid()) return FromError(errno);
  return Judged(std::move(fd), true);
}

std::string DistrustText(const std::string& shown, const Trusted& trusted, bool folder) {
  switch (trusted.distrust) {
    case Distrust::kNone:
      return {};
    case Distrust::kMissing:
      return shown + " does not exist";
    case Distrust::kLink:
      return shown + " is a symbolic link: remove the link";
    case Distrust::kNotPlain:
      return folder ? shown + " is no folder: move it away"
                    : shown + " is no plain file (a FIFO, a device or a folder): remove it";
    case Distrust::kOtherOwner:
      return folder ? shown +
                          " belongs to another user: have it removed, or keep KORVANE.CFG in a "
                          "folder of your own"
                    : shown + " belongs to another user: check it, then remove it";
    case Distrust::kOthersWrite:
      return shown + " can be written by other users: check " + (folder ? "what is in it" : "it") +
             ", then chmod go-w it";
    case Distrust::kUnopened:
      return shown + " cannot be opened: " + std::strerror(trusted.error);
  }
  // Reached only for a value outside the enum.
  return {};
}

}  // namespace outside
