#pragma once
// The one check for every file the outside programs trust to decide what they do
// (the quarantine's folder and its bookkeeping, and any later list kept beside
// KORVANE.CFG): a regular file (or, for a folder, a folder) that is no link, owned by
// the user who runs the program, that neither group nor others can write. Another
// user who could plant or change such a file would decide where files go and what
// is read back. Each is opened without following a link and without waiting (a FIFO
// never holds a program), and judged by fstat on the very descriptor opened.

#include <sys/stat.h>

#include <string>

#include "common/unique_fd.h"

namespace outside {

// Why a file or folder is not trusted.
enum class Distrust {
  kNone,
  kMissing,      // it is not there
  kLink,         // a symbolic link
  kNotPlain,     // a FIFO, a device, a socket; a folder where a file was wanted or the reverse
  kOtherOwner,   // owned by another user
  kOthersWrite,  // its group or others may write it
  kUnopened,     // it cannot be opened (no right, no descriptor left)
};

struct Trusted {
  UniqueFd fd;  // valid only when `distrust` is kNone
  Distrust distrust = Distrust::kNone;
  int error = 0;  // errno for kUnopened
};

// What the descriptor's own status says about a file (`folder`: a folder) the
// programs would trust.
Distrust Judge(const struct stat& info, bool folder);

// `name` in the folder `dir`, opened with `flags` (O_RDONLY, O_WRONLY, O_RDWR and
// O_APPEND, O_CREAT, O_EXCL; O_CREAT makes it with mode 0600) and judged.
Trusted OpenTrustedFile(int dir, const std::string& name, int flags);

// The folder `path` (absolute; its last name is not followed if it is a link), made
// with mode 0700 when missing and `make` (missing folders above it too), and judged.
Trusted OpenTrustedFolder(const std::string& path, bool make);

// One clause that says why `shown` is not used and what to do about it: "<shown> can
// be written by other users: check what is in it, then chmod go-w it".
std::string DistrustText(const std::string& shown, const Trusted& trusted, bool folder);

}  // namespace outside
