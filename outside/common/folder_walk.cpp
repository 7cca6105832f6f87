#include "common/folder_walk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cctype>

namespace outside {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Non-blocking: a file swapped for a FIFO must not hold the walk.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() != '/' ? folder + "/" + name : folder + name;
}

// A file of /proc or /sys says it is regular, but its size is not what it holds: a
// server handed its descriptor sees nothing, one sent its bytes sees them, clamscan
// passes it over. It is named as no file on disk, once, before any engine gets it.
bool OnPseudoFileSystem(int fd) {
  struct statfs where {};
  return fstatfs(fd, &where) == 0 &&
         (where.f_type == PROC_SUPER_MAGIC || where.f_type == SYSFS_MAGIC);
}

WalkProblem ProblemOf(int error, WalkProblem otherwise) {
  return error == EMFILE || error == ENFILE ? WalkProblem::kTooDeep : otherwise;
}

class Walker {
 public:
  Walker(const FileChoice& choice, const std::function<void(const WalkEntry&)>& visit)
      : choice_(choice), visit_(visit) {}

  void Problem(const std::string& path, WalkProblem problem, int error) {
    WalkEntry entry;
    entry.path = path;
    entry.problem = problem;
    entry.error = error;
    visit_(entry);
  }

  // A file opened (`fd`) and checked to be a regular file; anything else is passed over.
  // `name`: its name in the folder walked (none for the root).
  void File(const std::string& path, UniqueFd fd, const std::string* name = nullptr) {
    WalkEntry entry;
    entry.path = path;
    if (fstat(fd.get(), &entry.info) != 0 || !S_ISREG(entry.info.st_mode)) return;
    if (name && choice_.excluded && choice_.excluded(*name, entry.info)) return;
    entry.file = fd.get();
    ++taken_;
    visit_(entry);
  }

  // A regular file of the listing (no link: the listing said so) that the visitor
  // opens itself, or has opened: only whether it can be read is looked at.
  void Unopened(int folder, const std::string& path, const std::string& name) {
    WalkEntry entry;
    // A list of what to leave out matches files by their status too.
    if (choice_.excluded && fstatat(folder, name.c_str(), &entry.info, AT_SYMLINK_NOFOLLOW) == 0 &&
        choice_.excluded(name, entry.info)) {
      return;
    }
    if (faccessat(folder, name.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
        errno != EINVAL) {
      if (errno != ENOENT) Problem(path, ProblemOf(errno, WalkProblem::kFileUnreadable), errno);
      return;
    }
    entry.path = path;
    ++taken_;
    visit_(entry);
  }

  // A stop asked for ends the walk where it is, even inside a folder of a million
  // entries or on a file system that answers slowly.
  bool Stopped() const { return choice_.stop && choice_.stop(); }

  // `own_name`: its name in the folder above (none for the root).
  void Folder(const std::string& path, UniqueFd folder, const std::string* own_name = nullptr) {
    if (Stopped()) return;
    if (LeftOut(folder.get(), own_name)) return;
    const int listing = dup(folder.get());
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!dir) {
      if (listing >= 0) close(listing);
      Problem(path, ProblemOf(errno, WalkProblem::kFolderUnreadable), errno);
      return;
    }
    std::vector<std::string> files, subfolders;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
      if (Stopped()) break;
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      unsigned char type = entry->d_type;
      if (type == DT_UNKNOWN) {
        struct stat info {};
        if (fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
          type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_LNK;
        } else if (errno != ENOENT) {
          Problem(Join(path, name), ProblemOf(errno, WalkProblem::kFileUnreadable), errno);
        }
      }
      if (type == DT_REG) files.push_back(name);
      if (type == DT_DIR) subfolders.push_back(name);
      errno = 0;
    }
    const int read_error = errno;
    closedir(dir);
    if (read_error != 0) Problem(path, WalkProblem::kFolderUnreadable, read_error);
    std::sort(files.begin(), files.end());
    std::sort(subfolders.begin(), subfolders.end());
    const bool pseudo = !files.empty() && OnPseudoFileSystem(folder.get());
    for (const auto& name : files) {
      if (Stopped()) return;
      if (!choice_.all_files && !IsProgramFile(name, choice_.extra_extensions)) continue;
      if (pseudo) {
        Problem(Join(path, name), WalkProblem::kNotAFile, 0);
        continue;
      }
      if (choice_.want_descriptor && !choice_.want_descriptor()) {
        Unopened(folder.get(), Join(path, name), name);
        continue;
      }
      UniqueFd fd(openat(folder.get(), name.c_str(), kFileFlags));
      if (!fd.valid()) {
        // A link or special file swapped in is passed over as it would have been.
        if (errno != ELOOP && errno != ENOENT && errno != ENXIO) {
          Problem(Join(path, name), ProblemOf(errno, WalkProblem::kFileUnreadable), errno);
        }
        continue;
      }
      File(Join(path, name), std::move(fd), &name);
    }
    if (choice_.after_folder) choice_.after_folder(taken_);
    if (!choice_.subfolders) return;
    for (const auto& name : subfolders) {
      if (Stopped()) return;
      UniqueFd sub(openat(folder.get(), name.c_str(), kFolderFlags));
      if (!sub.valid()) {
        if (errno != ELOOP && errno != ENOENT && errno != ENOTDIR) {
          Problem(Join(path, name), ProblemOf(errno, WalkProblem::kFolderUnreadable), errno);
        }
        continue;
      }
      Folder(Join(path, name), std::move(sub), &name);
    }
  }

  // `name`: the folder's name in the folder walked (none for the root, which is never
  // excluded).
  bool LeftOut(int folder, const std::string* name) const {
    const bool listed = name && choice_.excluded;
    struct stat info {};
    if ((!choice_.leave_out && !listed) || fstat(folder, &info) != 0) return false;
    if (choice_.leave_out && choice_.leave_out(info)) return true;
    return listed && choice_.excluded(*name, info);
  }

 private:
  const FileChoice& choice_;
  const std::function<void(const WalkEntry&)>& visit_;
  std::size_t taken_ = 0;
};

}  // namespace

bool IsProgramFile(const std::string& name, const std::vector<std::string>& extra) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = UpperCase(name.substr(dot));
  static constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".SYS", ".BIN", ".DLL",
                                                       ".DRV", ".PIF", ".APP", ".PRG"};
  for (const char* known : kProgramExtensions) {
    if (ext == known) return true;
  }
  if (ext.size() == 4 && ext.compare(0, 3, ".OV") == 0) return true;
  for (const auto& e : extra) {
    if (ext == UpperCase(e)) return true;
  }
  return false;
}

int WalkFiles(const std::string& root, const FileChoice& choice,
              const std::function<void(const WalkEntry&)>& visit) {
  UniqueFd opened;
  UniqueFd parent;
  if (choice.root_links || root == "/") {
    opened = UniqueFd(open(root.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  } else {
    std::string name;
    parent = OpenParentNoFollow(root, name);
    if (parent.valid()) opened = UniqueFd(openat(parent.get(), name.c_str(), kFileFlags));
  }
  struct stat info {};
  // A special file named as the root (a FIFO, a device, a socket) is named too.
  const auto special = [](const struct stat& what) {
    return !S_ISREG(what.st_mode) && !S_ISDIR(what.st_mode) && !S_ISLNK(what.st_mode);
  };
  if (!opened.valid()) {
    // A file or folder that is there but cannot be read is an entry of its own.
    const int error = errno;
    if (lstat(root.c_str(), &info) != 0) return error;
    if (special(info)) {
      Walker(choice, visit).Problem(root, WalkProblem::kNotAFile, error);
      return 0;
    }
    if (error != EACCES) return error;
    if (S_ISREG(info.st_mode))
      Walker(choice, visit).Problem(root, WalkProblem::kFileUnreadable, error);
    if (S_ISDIR(info.st_mode)) {
      Walker(choice, visit).Problem(root, WalkProblem::kFolderUnreadable, error);
    }
    return 0;
  }
  if (fstat(opened.get(), &info) != 0) return errno;
  Walker walker(choice, visit);
  if (S_ISDIR(info.st_mode)) {
    walker.Folder(root, std::move(opened));
  } else if (S_ISREG(info.st_mode)) {
    if (!parent.valid() && choice.leave_out) {
      parent =
          UniqueFd(open(root.substr(0, root.rfind('/') + 1).append(".").c_str(), kFolderFlags));
    }
    if (walker.LeftOut(parent.get(), nullptr)) return 0;
    if (OnPseudoFileSystem(opened.get())) {
      walker.Problem(root, WalkProblem::kNotAFile, 0);
    } else {
      walker.File(root, std::move(opened));
    }
  } else if (special(info)) {
    walker.Problem(root, WalkProblem::kNotAFile, 0);
  }
  return 0;
}

UniqueFd OpenParentNoFollow(const std::string& absolute_path, std::string& name) {
  if (absolute_path.empty() || absolute_path.front() != '/') {
    errno = EINVAL;
    return UniqueFd();
  }
  UniqueFd folder(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::size_t start = 1;
  for (;;) {
    const std::size_t slash = absolute_path.find('/', start);
    if (slash == std::string::npos) break;
    const std::string part = absolute_path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      errno = EINVAL;  // a recorded path never holds one; it could climb out of a link check
      return UniqueFd();
    }
    UniqueFd next(openat(folder.get(), part.c_str(), kFolderFlags));
    if (!next.valid()) return UniqueFd();
    folder = std::move(next);
  }
  name = absolute_path.substr(start);
  if (name.empty() || name == "." || name == "..") {
    errno = EINVAL;
    return UniqueFd();
  }
  return folder;
}

}  // namespace outside
