#include "pc/trusted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

TrustedFile::TrustedFile(const std::string& path) {
  // No link is followed, and a pipe or a device does not hold the open up.
  fd_ = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    const int err = errno;
    refusal_ = err == ENOENT  ? Refusal::kMissing
               : err == ELOOP ? Refusal::kNotAFile
                              : Refusal::kUnreadable;
    // Only to say why: another user's file one may not open is theirs, not unreadable.
    struct stat st {};
    if (err == EACCES && lstat(path.c_str(), &st) == 0 && st.st_uid != geteuid()) {
      refusal_ = Refusal::kOtherOwner;
    }
    return;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    refusal_ = Refusal::kUnreadable;
  } else if (!S_ISREG(st.st_mode)) {
    refusal_ = Refusal::kNotAFile;
  } else if (st.st_uid != geteuid()) {
    refusal_ = Refusal::kOtherOwner;
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    refusal_ = Refusal::kWritableByOthers;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  owner_ = st.st_uid;
}

TrustedFile::~TrustedFile() {
  if (fd_ >= 0) close(fd_);
}

std::string_view TrustedFile::Why() const {
  switch (refusal_) {
    case Refusal::kNone:
      return {};
    case Refusal::kMissing:
      return "it is not there";
    case Refusal::kNotAFile:
      return "it is not a plain file";
    case Refusal::kUnreadable:
      return "it cannot be read";
    case Refusal::kOtherOwner:
      return "it belongs to another user";
    case Refusal::kWritableByOthers:
      return "other users may write to it";
  }
  return {};
}

}  // namespace pc
