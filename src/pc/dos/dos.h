#pragma once
// DOS services of the PC stand-in: drives mapped to host folders, files with DOS
// handles, directories and their search, the environment, date and time, free
// space and the version. Every call reports a DOS error code (0 for success), as
// DOS did; the run time above turns codes into run-time errors.
//
// DOS paths stay DOS paths (drive letter, backslashes); each component is found
// in its host folder without regard to case, so C:\SCAN.EXE finds scan.exe, and a
// new file is created with its name as given.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/dos/dos_error.h"
#include "pc/dos/dos_path.h"
#include "pc/dos/drive_map.h"
#include "pc/dos/print_spooler.h"
#include "pc/profile.h"

namespace pc {

// How the machine's DOS meets the host: its drives and its environment.
struct DosSetup {
  std::string start_folder;  // host folder of C: (empty: the working folder of this process)
  std::vector<std::pair<char, std::string>> drives;  // --drive mappings: add or replace
  // "NAME=value" entries of the host environment (nullopt: this process's own).
  std::optional<std::vector<std::string>> host_environment;
};

using DosHandle = std::uint16_t;

template <class T>
struct DosResult {
  std::uint16_t error = dos_error::kNone;
  T value{};
  bool ok() const { return error == dos_error::kNone; }
};

// Who may read a file created new: anyone the host's file mask lets, or its
// owner only (files that hold a password).
enum class NewFileAccess : std::uint8_t { kShared, kOwnerOnly };

// Access codes of the open call.
enum class OpenMode : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class SeekFrom : std::uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };
// File attributes.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeId = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAnyFile = 0x3F;
}  // namespace attr

// One entry found by a directory search.
struct DirEntry {
  std::uint8_t attr = 0;
  std::uint32_t time = 0;  // packed DOS date (high word) and time (low word)
  std::uint32_t size = 0;
  std::string name;  // upper case, as DOS lists names
};

// A directory search in progress: the entry found last and those still to come.
struct SearchRec : DirEntry {
  std::deque<DirEntry> pending;
};

class Dos {
 public:
  // Where bytes written to CON and the standard output handles go.
  using ConsoleWriter = std::function<void(std::string_view)>;

  // The standard handles; files get handles from kFirstFileHandle on.
  static constexpr DosHandle kStdIn = 0, kStdOut = 1, kStdErr = 2, kStdAux = 3, kStdPrn = 4;
  static constexpr DosHandle kFirstFileHandle = 5;
  static constexpr std::size_t kMaxHandles = 20;

  Dos(const MachineProfile& profile, Clock& clock, const DosSetup& setup, ConsoleWriter console);
  ~Dos();  // closes every handle; staged files still open are dropped
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // --- drives and directories
  const DriveMap& drives() const { return drives_; }
  char CurrentDrive() const { return current_drive_; }
  std::uint16_t SetCurrentDrive(char letter);
  // "C:\DIR" of a drive (0: the current drive); error 15 for an unmapped drive.
  DosResult<std::string> CurrentDirectory(char drive = 0) const;
  std::uint16_t ChangeDirectory(std::string_view path);
  // The full DOS form of a name: drive, path from the root, upper case, "." and
  // ".." applied. The file need not exist.
  std::string FullPath(std::string_view name) const;

  // --- files
  // Creates a file, or truncates the one there; opened for reading and writing.
  DosResult<DosHandle> Create(std::string_view path, std::uint8_t attributes = 0);
  // Creates as Create does, but the new contents appear under the name only when
  // the handle is closed; until then (and when the handle is abandoned) the old
  // file stays as it was. A name that is a symbolic link keeps being one: the
  // new contents replace the file it names. A file with other names (hard
  // links) keeps them: it is written over in place at the close, once the new
  // contents are whole and synced under a name of their own; they stay under that
  // name until the file is whole, so a failure or a kill during the copy leaves
  // them for RemoveStagedLeftovers to finish.
  // A file that exists keeps its mode; a new one is made with `access`. The
  // staged contents are for their owner alone until they take the name.
  DosResult<DosHandle> CreateStaged(std::string_view path,
                                    NewFileAccess access = NewFileAccess::kShared);
  // Creates a file that is not there yet (DOS function 5Bh): a name already in
  // use, even by a link, is refused with 80, so nothing is written through a
  // link planted at the name.
  DosResult<DosHandle> CreateNew(std::string_view path);
  // Settles what staged creations of `path` left behind when the process was
  // killed: half-written copies are removed, and a whole copy interrupted while
  // it was copied in place is copied into the file, which keeps its mode and
  // owner. The whole copy must be one the user can trust (TrustedFile) with the
  // file's owner, and the file what a cut-short copy leaves (the copy's first
  // bytes); otherwise the file stays as it is, and the copy is set aside when
  // it is the user's own. Returns a line for the user when a whole copy was not
  // put back, else nothing.
  std::string RemoveStagedLeftovers(std::string_view path);
  // Opens an existing file. Writing to a read-only file is refused (5), also for
  // the super-user.
  DosResult<DosHandle> Open(std::string_view path, OpenMode mode);
  // The count may be short at the end of the file (read), or on a full disk and at
  // 4 GB - 1, the greatest size of a DOS file (write).
  // A write of 0 bytes writes nothing; Truncate cuts a file.
  DosResult<std::uint32_t> Read(DosHandle h, void* buffer, std::uint32_t count);
  DosResult<std::uint32_t> Write(DosHandle h, const void* buffer, std::uint32_t count);
  // Moves the file position; returns the new position from the start. A position
  // beyond 4 GB - 1 is refused (25) and the position stays.
  DosResult<std::uint32_t> Seek(DosHandle h, std::int64_t offset, SeekFrom from = SeekFrom::kStart);
  // Cuts the file at its position.
  std::uint16_t Truncate(DosHandle h);
  // 4 GB - 1 for a file of that size or more.
  DosResult<std::uint32_t> FileSize(DosHandle h);
  std::uint16_t Close(DosHandle h);
  // Closes without keeping a staged file's new contents.
  void Abandon(DosHandle h);
  std::uint16_t Erase(std::string_view path);
  std::uint16_t Rename(std::string_view from, std::string_view to);
  DosResult<std::uint8_t> GetAttributes(std::string_view path);

  // --- directory search: `pattern` may hold wildcards in its last component.
  // Normal files are always found; hidden, system and directory entries only
  // when `attributes` names them. Nothing found: 18 (or 3 for a missing folder).
  std::uint16_t FindFirst(std::string_view pattern, std::uint8_t attributes, SearchRec& rec);
  std::uint16_t FindNext(SearchRec& rec);

  // The file `name` itself when it exists, else the first of the folders of
  // `dir_list` (separated by ";") that holds it, written as folder + "\" + name;
  // empty when found nowhere.
  std::string SearchPath(std::string_view name, std::string_view dir_list);

  // --- environment: PATH with DOS folders, COMSPEC as a DOS path, the rest as
  // the host has it.
  std::string GetEnv(std::string_view name) const;  // empty when unset
  const std::vector<std::pair<std::string, std::string>>& Environment() const {
    return environment_;
  }

  // --- machine facts
  DateTime Now() const { return clock_.Read(); }
  std::uint8_t VersionMajor() const { return profile_.dos_major; }
  std::uint8_t VersionMinor() const { return profile_.dos_minor; }
  // Free bytes of a drive (0: the current drive).
  DosResult<std::uint64_t> FreeSpace(char drive = 0) const;

  // --- for running outside programs
  // The host path a DOS path names (existing components found without regard to
  // case, a missing last component as given); nullopt for an unmapped drive, a
  // missing folder or a device name.
  std::optional<std::string> HostPathOf(std::string_view dos_path) const;
  // The DOS form of a host path (most specific drive); nullopt outside them. A
  // relative path counts from the folder this process was started in.
  std::optional<std::string> DosPathOf(const std::string& host_path) const;
  // KORVANE_DRIVES for outside programs: "C=/home/ann/work;Z=/".
  std::string DrivesEnvironmentText() const { return drives_.EnvironmentText(); }

 private:
  struct Resolved {
    std::string host;  // host path
    bool exists = false;
    bool is_dir = false;
    bool read_only = false;
    DosDevice device = DosDevice::kNone;
  };
  enum class Kind : std::uint8_t { kClosed, kFile, kNul, kConsole, kInput, kRefused, kPrinter };
  struct OpenFile {
    Kind kind = Kind::kClosed;
    int fd = -1;
    OpenMode mode = OpenMode::kReadWrite;
    std::string staged_target;  // host path the staged contents go to at close
    std::string staged_temp;
    bool staged_in_place = false;  // copied over the target rather than renamed
    unsigned staged_mode = 0;      // the mode the target gets when renamed
  };

  DosResult<Resolved> Resolve(std::string_view dos_path) const;
  void BuildEnvironment(const std::optional<std::vector<std::string>>& host_environment);
  std::vector<std::string> CurrentDirParts(char drive) const;
  DosResult<DosHandle> FreeHandle() const;
  DosResult<DosHandle> OpenDevice(DosDevice device, OpenMode mode);
  enum class CreateKind : std::uint8_t { kTruncate, kStaged, kNew };
  DosResult<DosHandle> CreateFile(std::string_view path, std::uint8_t attributes, CreateKind kind,
                                  NewFileAccess access = NewFileAccess::kShared);
  // Puts a staged file's whole contents in place at its close; a DOS error code.
  static std::uint16_t PutStagedInPlace(const OpenFile& f);
  // Copies the whole staged file `whole` over `target` in place and syncs it.
  static std::uint16_t CopyWholeInPlace(const std::string& whole, const std::string& target);
  OpenFile* FileOf(DosHandle h);

  const MachineProfile& profile_;
  Clock& clock_;
  ConsoleWriter console_;
  DriveMap drives_;
  char current_drive_ = 'C';
  std::array<std::vector<std::string>, 26> current_dirs_{};
  std::vector<std::pair<std::string, std::string>> environment_;
  std::array<OpenFile, kMaxHandles> handles_{};
  // The print job of each handle open on a printer device.
  std::array<std::unique_ptr<PrintJob>, kMaxHandles> print_jobs_{};
  std::string host_search_path_;   // the host's PATH, where the print spooler is found
  unsigned file_mode_mask_ = 022;  // the host's umask, for staged files
};

}  // namespace pc
