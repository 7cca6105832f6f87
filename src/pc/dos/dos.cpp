/*
 * Implements the DOS services over host files: a table of 20 handle slots, of which the first five
 * are the standard handles and the rest are taken in order by opens and creations. Each path goes
 * through Resolve, which looks up the DOS path's components one folder at a time and returns a
 * host path and its state. Read, Write, Seek and Truncate then work on the slot's host descriptor,
 * or on the console writer, the print job or nothing, depending on the slot's kind. A staged
 * creation writes to a hidden temporary file beside its target; Close either renames it over the
 * target or copies it in place, while Abandon and the destructor delete it. Host failures become
 * DOS codes through FromErrno.
 */
#include "pc/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "pc/dos/host_folder.h"
#include "pc/dos/staged_copy.h"

namespace pc {

using namespace dos_error;

namespace {

// C:'s folder: the start folder given, else the working folder. One that is
// gone is refused before the start (UseInstalledLayout); never "/" in its place.
std::string StartFolder(const DosSetup& setup) {
  // An explicit start folder wins; otherwise C: is the working folder, and a vanished working
  // folder is an error rather than a silent fallback.
  if (!setup.start_folder.empty()) return setup.start_folder;
  if (auto folder = WorkingFolder()) return *folder;
  throw std::runtime_error("the folder the program was started in no longer exists");
}

// Only kRead and kWrite map to single-direction flags; kReadWrite, and any other value, opens for
// both.
int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kWrite:
      return O_WRONLY;
    default:
      return O_RDWR;
  }
}

// kWrite and kReadWrite write, and kRead and kReadWrite read, so a read-write handle passes both
// checks.
bool Writes(OpenMode mode) {
  return mode != OpenMode::kRead;
}
bool Reads(OpenMode mode) {
  return mode != OpenMode::kWrite;
}

// The greatest size and position of a DOS file: they are 32-bit.
constexpr off_t kDosFileEnd = 0xFFFFFFFF;

}  // namespace

// drives_ is built from the start folder before the body runs, so StartFolder's exception stops
// construction before any handle is set up.
Dos::Dos(const MachineProfile& profile, Clock& clock, const DosSetup& setup, ConsoleWriter console)
    : profile_(profile),
      clock_(clock),
      console_(std::move(console)),
      drives_(StartFolder(setup), setup.drives) {
  handles_[kStdIn].kind = Kind::kInput;
  handles_[kStdIn].mode = OpenMode::kRead;
  handles_[kStdOut].kind = Kind::kConsole;
  handles_[kStdOut].mode = OpenMode::kWrite;
  handles_[kStdErr].kind = Kind::kConsole;
  handles_[kStdErr].mode = OpenMode::kWrite;
  // AUX and PRN as standard handles are refused: reads and writes on them give 5.
  handles_[kStdAux].kind = Kind::kRefused;
  handles_[kStdPrn].kind = Kind::kRefused;
  // The umask can only be read by setting it, so it is set to 0 and restored at once; the saved
  // mask shapes the modes of staged files.
  const mode_t mask = umask(0);
  umask(mask);
  file_mode_mask_ = mask;
  BuildEnvironment(setup.host_environment);
}

Dos::~Dos() {
  // Only file handles are dropped, and with Abandon, so a staged file still open never replaces
  // its target.
  for (DosHandle h = kFirstFileHandle; h < kMaxHandles; ++h) Abandon(h);
}

// --- drives and directories

std::vector<std::string> Dos::CurrentDirParts(char drive) const {
  // Any byte outside 'A'..'Z', lower case included, yields an empty list, which is the drive's
  // root.
  if (drive < 'A' || drive > 'Z') return {};
  return current_dirs_[static_cast<std::size_t>(drive - 'A')];
}

std::uint16_t Dos::SetCurrentDrive(char letter) {
  if (!drives_.Root(letter)) return kInvalidDrive;
  // Stored upper case so that CurrentDirParts can index current_dirs_ by letter.
  current_drive_ = UpperAscii(std::string(1, letter))[0];
  return kNone;
}

DosResult<std::string> Dos::CurrentDirectory(char drive) const {
  // A drive of 0 means the current drive; any other letter is upper-cased before the lookup.
  const char d = drive == 0 ? current_drive_ : UpperAscii(std::string(1, drive))[0];
  if (!drives_.Root(d)) return {kInvalidDrive, {}};
  return {kNone, DosPath{d, CurrentDirParts(d)}.Text()};
}

std::uint16_t Dos::ChangeDirectory(std::string_view path) {
  const auto r = Resolve(path);
  // The target must resolve to an existing directory; a file, a device or a missing name all give
  // 3.
  if (!r.ok() || !r.value.exists || !r.value.is_dir) return kPathNotFound;
  DosPath p = ParseDosPath(path, current_drive_, [this](char d) { return CurrentDirParts(d); });
  // Kept upper case, so CurrentDirectory reports "C:\GAMES" even when the host folder is "games".
  for (auto& part : p.parts) part = UpperAscii(part);
  current_dirs_[static_cast<std::size_t>(p.drive - 'A')] = std::move(p.parts);
  return kNone;
}

std::string Dos::FullPath(std::string_view name) const {
  DosPath p = ParseDosPath(name, current_drive_, [this](char d) { return CurrentDirParts(d); });
  for (auto& part : p.parts) part = UpperAscii(part);
  return p.Text();
}

DosResult<Dos::Resolved> Dos::Resolve(std::string_view dos_path) const {
  // An empty name gives 2; a NUL inside a name gives 3, because a host path cannot hold one.
  if (dos_path.empty()) return {kFileNotFound, {}};
  if (dos_path.find('\0') != std::string_view::npos) return {kPathNotFound, {}};
  const DosPath p =
      ParseDosPath(dos_path, current_drive_, [this](char d) { return CurrentDirParts(d); });
  Resolved r;
  if (!p.parts.empty()) {
    // Device names are matched on the last component before the drive is checked, so a device name
    // is found even on an unmapped drive.
    r.device = DeviceOf(p.parts.back());
    if (r.device != DosDevice::kNone) return {kNone, r};
  }
  const auto root = drives_.Root(p.drive);
  if (!root) return {kPathNotFound, {}};
  std::string host = *root;
  // For each component, FindInFolder searches the current host folder. A missing middle component
  // gives 3, while a missing last component yields its host path as written with exists left
  // false, which is how creations name new files.
  for (std::size_t i = 0; i < p.parts.size(); ++i) {
    const bool last = i + 1 == p.parts.size();
    const auto entry = FindInFolder(host, p.parts[i]);
    if (!entry) {
      if (!last) return {kPathNotFound, {}};
      r.host = JoinHostPath(host, p.parts[i]);
      return {kNone, r};
    }
    host = JoinHostPath(host, *entry);
    // Every component but the last must be a host folder.
    if (!last && !IsHostFolder(host)) return {kPathNotFound, {}};
  }
  r.host = host;
  struct stat st {};
  // stat follows links. When it fails but lstat succeeds, the name is a dangling link.
  if (stat(host.c_str(), &st) == 0) {
    r.exists = true;
    r.is_dir = S_ISDIR(st.st_mode);
    // Read-only means no write bit for anyone: mode 0444 counts, but 0644 does not.
    r.read_only = (st.st_mode & 0222) == 0;
  } else if (lstat(host.c_str(), &st) == 0) {
    r.exists = true;  // a link to nothing: there, but unusable
    r.read_only = true;
  }
  return {kNone, r};
}

std::optional<std::string> Dos::HostPathOf(std::string_view dos_path) const {
  const auto r = Resolve(dos_path);
  if (!r.ok() || r.value.device != DosDevice::kNone) return std::nullopt;
  return r.value.host;
}

std::optional<std::string> Dos::DosPathOf(const std::string& host_path) const {
  // Absolute (or empty) paths go straight to the drive map; relative ones are first joined to the
  // working folder.
  if (host_path.empty() || host_path[0] == '/') return drives_.DosFormOf(host_path);
  const auto working = WorkingFolder();
  if (!working) return std::nullopt;
  return drives_.DosFormOf(JoinHostPath(*working, host_path));
}

// --- files

Dos::OpenFile* Dos::FileOf(DosHandle h) {
  // DosHandle is unsigned, so this one bound rejects every out-of-range handle.
  if (h >= kMaxHandles || handles_[h].kind == Kind::kClosed) return nullptr;
  return &handles_[h];
}

DosResult<DosHandle> Dos::FreeHandle() const {
  // The lowest closed slot from 5 up is taken, so a closed handle number is reused first.
  for (DosHandle h = kFirstFileHandle; h < kMaxHandles; ++h) {
    if (handles_[h].kind == Kind::kClosed) return {kNone, h};
  }
  return {kTooManyOpenFiles, 0};
}

DosResult<DosHandle> Dos::OpenDevice(DosDevice device, OpenMode mode) {
  const auto slot = FreeHandle();
  if (!slot.ok()) return slot;
  OpenFile& f = handles_[slot.value];
  switch (device) {
    case DosDevice::kNul: {
      // NUL is /dev/null opened with the same access: reads see end of file and writes vanish.
      const int fd = open("/dev/null", OpenFlags(mode) | O_CLOEXEC);
      if (fd < 0) return {FromErrno(errno), 0};
      f.kind = Kind::kNul;
      f.fd = fd;
      break;
    }
    case DosDevice::kCon:
      // The console holds no descriptor; Write hands its bytes to console_, and Read returns 0
      // bytes.
      f.kind = Kind::kConsole;
      break;
    case DosDevice::kPrinter: {
      // Printing goes to the host's spooler; without one, refuse rather than
      // lose output.
      std::string spooler = PrintJob::FindSpooler(host_search_path_);
      // The spooler is looked up on the host's PATH. Without one, or when the printer is opened
      // for reading, the result is 5.
      if (spooler.empty() || mode == OpenMode::kRead) return {kAccessDenied, 0};
      f.kind = Kind::kPrinter;
      print_jobs_[slot.value] = std::make_unique<PrintJob>(std::move(spooler));
      break;
    }
    default:
      // No serial line is mapped: refuse rather than lose output.
      return {kAccessDenied, 0};
  }
  f.mode = mode;
  return slot;
}

DosResult<DosHandle> Dos::Open(std::string_view path, OpenMode mode) {
  const auto r = Resolve(path);
  if (!r.ok()) return {r.error, 0};
  if (r.value.device != DosDevice::kNone) return OpenDevice(r.value.device, mode);
  if (!r.value.exists) return {kFileNotFound, 0};
  if (r.value.is_dir) return {kAccessDenied, 0};
  // Checked here from the mode bits, because open alone would let the super-user write.
  if (Writes(mode) && r.value.read_only) return {kAccessDenied, 0};
  const auto slot = FreeHandle();
  if (!slot.ok()) return slot;
  // Never waits: a FIFO or a device without its other side opens (and reads) at once.
  const int fd = open(r.value.host.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {FromErrno(errno), 0};
  OpenFile& f = handles_[slot.value];
  // The slot is reset so that no staged field from an earlier use survives.
  f = OpenFile{};
  f.kind = Kind::kFile;
  f.fd = fd;
  f.mode = mode;
  return slot;
}

DosResult<DosHandle> Dos::Create(std::string_view path, std::uint8_t attributes) {
  return CreateFile(path, attributes, CreateKind::kTruncate);
}

DosResult<DosHandle> Dos::CreateStaged(std::string_view path, NewFileAccess access) {
  return CreateFile(path, 0, CreateKind::kStaged, access);
}

DosResult<DosHandle> Dos::CreateNew(std::string_view path) {
  return CreateFile(path, 0, CreateKind::kNew);
}

DosResult<DosHandle> Dos::CreateFile(std::string_view path, std::uint8_t attributes,
                                     CreateKind kind, NewFileAccess new_access) {
  const auto r = Resolve(path);
  // Resolve gives 2 only for an empty name; a creation reports that as 3.
  if (!r.ok()) return {r.error == kFileNotFound ? kPathNotFound : r.error, 0};
  // Creating a device name opens the device for reading and writing instead.
  if (r.value.device != DosDevice::kNone) return OpenDevice(r.value.device, OpenMode::kReadWrite);
  if (kind == CreateKind::kNew && r.value.exists) return {kFileExists, 0};
  if (r.value.exists && (r.value.is_dir || r.value.read_only)) return {kAccessDenied, 0};
  const auto slot = FreeHandle();
  if (!slot.ok()) return slot;
  // The read-only attribute makes a direct creation 0444, and clears every write bit of a staged
  // file's final mode.
  const bool read_only = (attributes & attr::kReadOnly) != 0;
  OpenFile f;
  f.kind = Kind::kFile;
  f.mode = OpenMode::kReadWrite;
  if (kind != CreateKind::kStaged) {
    // A new file is made by this call or not at all: a link (even a dangling
    // one) planted at the name makes it fail.
    const int flags = kind == CreateKind::kNew ? O_EXCL | O_NOFOLLOW : O_TRUNC;
    f.fd =
        open(r.value.host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, read_only ? 0444 : 0666);
    if (f.fd < 0) return {FromErrno(errno, true), 0};
  } else {
    // Example: kShared with umask 022 gives 0666 & ~022 = 0644.
    const mode_t new_mode = new_access == NewFileAccess::kOwnerOnly ? 0600 : 0666;
    mode_t file_mode = static_cast<mode_t>(new_mode & ~file_mode_mask_);
    std::string target = r.value.host;
    if (r.value.exists) {
      // Replacing a file one may not write is refused, as creating over it would be.
      if (access(target.c_str(), W_OK) != 0) return {FromErrno(errno, true), 0};
      // Through a link, the file it names is the one replaced, beside itself.
      target = staged::FileNamedBy(target);
      struct stat st {};
      if (stat(target.c_str(), &st) == 0) {
        // An existing target keeps its permission bits, setuid and sticky included.
        file_mode = st.st_mode & 07777;
        // A file with more than one name is copied over in place at the close, so its other names
        // see the new contents; a rename would split them.
        f.staged_in_place = st.st_nlink > 1;
      }
    }
    if (read_only) file_mode &= static_cast<mode_t>(~0222);
    const auto [folder, name] = SplitHostPath(target);
    std::string temp =
        JoinHostPath(folder, "." + name + "." + std::string(staged::kSuffixLength, 'X'));
    // Made 0600, for its owner alone while it is written (and while it waits
    // beside a file with further names); one that takes the name gets its mode
    // at the close.
    f.fd = mkostemp(temp.data(), O_CLOEXEC);
    if (f.fd < 0) return {FromErrno(errno, true), 0};
    f.staged_target = target;
    f.staged_temp = temp;
    f.staged_mode = file_mode;
  }
  // The slot is filled only after every step has succeeded, so a failure leaves it closed.
  handles_[slot.value] = f;
  return slot;
}

DosResult<std::uint32_t> Dos::Read(DosHandle h, void* buffer, std::uint32_t count) {
  OpenFile* f = FileOf(h);
  if (!f) return {kInvalidHandle, 0};
  if (!Reads(f->mode) || f->kind == Kind::kRefused) return {kAccessDenied, 0};
  // Console, input and printer handles read 0 bytes without an error.
  if (f->kind != Kind::kFile && f->kind != Kind::kNul) return {kNone, 0};
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint32_t done = 0;
  // The loop runs until count bytes arrive or end of file, retrying on EINTR; a failure returns
  // the bytes read so far along with the code.
  while (done < count) {
    const ssize_t n = read(f->fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {FromErrno(errno, false), done};
    }
    if (n == 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  return {kNone, done};
}

DosResult<std::uint32_t> Dos::Write(DosHandle h, const void* buffer, std::uint32_t count) {
  OpenFile* f = FileOf(h);
  if (!f) return {kInvalidHandle, 0};
  if (!Writes(f->mode) || f->kind == Kind::kRefused || f->kind == Kind::kInput) {
    return {kAccessDenied, 0};
  }
  if (f->kind == Kind::kConsole) {
    // Console output counts as fully written, even when no writer is set.
    if (console_) console_(std::string_view(static_cast<const char*>(buffer), count));
    return {kNone, count};
  }
  if (f->kind == Kind::kPrinter) {
    // Printer writes are all or nothing: the full count, or 0 with the print job's error.
    const std::uint16_t error = print_jobs_[h]->Write(buffer, count);
    return {error, error == kNone ? count : 0};
  }
  // A DOS file ends at 4 GB - 1 (its size and positions are 32-bit): what would
  // go beyond is a short count, as on a full disk, never a wrapped position.
  if (f->kind == Kind::kFile) {
    const off_t pos = lseek(f->fd, 0, SEEK_CUR);
    if (pos >= 0) {
      // Example: at position 0xFFFFFFF0, room is 15, so a write of 32 bytes becomes a write of 15.
      const std::uint64_t room = pos >= kDosFileEnd ? 0 : kDosFileEnd - pos;
      if (count > room) count = static_cast<std::uint32_t>(room);
    }
  }
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t n = write(f->fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short count, as DOS reports it; the caller decides.
      if (DiskFull(errno)) break;
      return {FromErrno(errno, true), done};
    }
    if (n == 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  return {kNone, done};
}

DosResult<std::uint32_t> Dos::Seek(DosHandle h, std::int64_t offset, SeekFrom from) {
  OpenFile* f = FileOf(h);
  if (!f) return {kInvalidHandle, 0};
  // Non-file handles report position 0 without moving.
  if (f->kind != Kind::kFile) return {kNone, 0};
  const int whence = from == SeekFrom::kStart     ? SEEK_SET
                     : from == SeekFrom::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
  // The old position is saved so that a refused seek can restore it.
  const off_t before = lseek(f->fd, 0, SEEK_CUR);
  const off_t pos = lseek(f->fd, static_cast<off_t>(offset), whence);
  if (pos < 0) return {FromErrno(errno), 0};
  // Example: seeking to offset 0x100000000 from the start lands past 0xFFFFFFFF, so the old
  // position is put back. A negative target makes lseek itself fail.
  if (pos > kDosFileEnd) {
    // Beyond what a DOS position can say: refused, and the position stays.
    lseek(f->fd, before, SEEK_SET);
    return {kSeekError, 0};
  }
  return {kNone, static_cast<std::uint32_t>(pos)};
}

std::uint16_t Dos::Truncate(DosHandle h) {
  OpenFile* f = FileOf(h);
  if (!f) return kInvalidHandle;
  if (!Writes(f->mode)) return kAccessDenied;
  // Writable non-file handles accept the call and do nothing.
  if (f->kind != Kind::kFile) return kNone;
  const off_t pos = lseek(f->fd, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(f->fd, pos) != 0) return FromErrno(errno, true);
  return kNone;
}

DosResult<std::uint32_t> Dos::FileSize(DosHandle h) {
  OpenFile* f = FileOf(h);
  if (!f) return {kInvalidHandle, 0};
  if (f->kind != Kind::kFile) return {kNone, 0};
  struct stat st {};
  if (fstat(f->fd, &st) != 0) return {FromErrno(errno), 0};
  // Sizes beyond 32 bits are clamped rather than wrapped.
  return {kNone, st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size)};
}

std::uint16_t Dos::Close(DosHandle h) {
  OpenFile* f = FileOf(h);
  if (!f) return kInvalidHandle;
  // Closing a standard handle succeeds but leaves it open.
  if (h < kFirstFileHandle) return kNone;  // the standard handles stay
  std::uint16_t error = kNone;
  // The print job is finished first, so its error takes precedence over any later ones.
  if (print_jobs_[h]) {
    error = print_jobs_[h]->Finish();
    print_jobs_[h].reset();
  }
  if (f->fd >= 0) {
    // Where modes cannot be set the file stays for its owner alone.
    if (!f->staged_temp.empty() && !f->staged_in_place) fchmod(f->fd, f->staged_mode);
    // Synced before it takes the name, so a crash after the rename cannot leave a target with
    // missing bytes; a sync failure keeps the old file.
    if (!f->staged_temp.empty() && fsync(f->fd) != 0) error = FromErrno(errno, true);
    if (close(f->fd) != 0 && error == kNone) error = FromErrno(errno, true);
  }
  if (!f->staged_temp.empty()) {
    // A failure before this point deletes the temporary file and leaves the target untouched. On
    // success, PutStagedInPlace copies the contents over the target.
    if (f->staged_in_place) {
      if (error == kNone) {
        error = PutStagedInPlace(*f);
      } else {
        unlink(f->staged_temp.c_str());
      }
    } else {
      // rename replaces the target in one step; if it fails, the temporary file is deleted and the
      // old target stays.
      if (error == kNone && rename(f->staged_temp.c_str(), f->staged_target.c_str()) != 0) {
        error = FromErrno(errno, true);
      }
      if (error != kNone) unlink(f->staged_temp.c_str());
    }
  }
  *f = OpenFile{};
  // The slot is closed whatever the outcome, so the handle is free even when an error is returned.
  return error;
}

void Dos::Abandon(DosHandle h) {
  OpenFile* f = FileOf(h);
  // Standard handles are left alone.
  if (!f || h < kFirstFileHandle) return;
  print_jobs_[h].reset();
  if (f->fd >= 0) close(f->fd);
  // The target is never touched; only the staged copy goes.
  if (!f->staged_temp.empty()) unlink(f->staged_temp.c_str());
  *f = OpenFile{};
}

std::uint16_t Dos::Erase(std::string_view path) {
  const auto r = Resolve(path);
  if (!r.ok()) return r.error;
  if (r.value.device != DosDevice::kNone) return kAccessDenied;
  if (!r.value.exists) return kFileNotFound;
  // Directories and read-only files are refused with 5. A link is removed as itself, through
  // unlink.
  if (r.value.is_dir || r.value.read_only) return kAccessDenied;
  if (unlink(r.value.host.c_str()) != 0) return FromErrno(errno, true);
  return kNone;
}

std::uint16_t Dos::Rename(std::string_view from, std::string_view to) {
  const auto a = Resolve(from);
  if (!a.ok()) return a.error;
  if (a.value.device != DosDevice::kNone) return kAccessDenied;
  if (!a.value.exists) return kFileNotFound;
  const auto b = Resolve(to);
  if (!b.ok()) return b.error == kFileNotFound ? kPathNotFound : b.error;
  // The destination must not exist yet; a missing destination folder gives 3.
  if (b.value.device != DosDevice::kNone || b.value.exists) return kAccessDenied;
  const auto drive_of = [this](std::string_view p) {
    // Only the drive letter is needed, so no current-directory lookup is passed.
    return ParseDosPath(p, current_drive_, {}).drive;
  };
  // Different letters give 17, even when both drives map into one host file system.
  if (drive_of(from) != drive_of(to)) return kNotSameDevice;
  if (rename(a.value.host.c_str(), b.value.host.c_str()) != 0) return FromErrno(errno, true);
  return kNone;
}

DosResult<std::uint8_t> Dos::GetAttributes(std::string_view path) {
  const auto r = Resolve(path);
  if (!r.ok()) return {r.error, 0};
  if (r.value.device != DosDevice::kNone) return {kNone, 0};
  if (!r.value.exists) return {kFileNotFound, 0};
  // Attributes come from the name's entry in its host folder; no entry yields 0.
  const auto entry = HostEntry(r.value.host, SplitHostPath(r.value.host).second);
  return {kNone, entry ? entry->attr : std::uint8_t{0}};
}

// --- machine facts

DosResult<std::uint64_t> Dos::FreeSpace(char drive) const {
  const char d = drive == 0 ? current_drive_ : drive;
  const auto root = drives_.Root(d);
  if (!root) return {kInvalidDrive, 0};
  // A profile value, when set, replaces the host's real free space.
  if (profile_.free_bytes) return {kNone, *profile_.free_bytes};
  struct statvfs vfs {};
  if (statvfs(root->c_str(), &vfs) != 0) return {FromErrno(errno), 0};
  // Space available to unprivileged users: for example, 1000 blocks of 4096 bytes give 4096000.
  return {kNone, static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize};
}

}  // namespace pc
