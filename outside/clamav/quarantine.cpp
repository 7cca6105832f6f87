#include "clamav/quarantine.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "clamav/bridge_texts.h"
#include "clamav/names.h"
#include "clamav/sha256.h"
#include "common/config_folder.h"
#include "common/dos_path.h"
#include "common/folder_walk.h"
#include "common/trusted_file.h"
#include "common/unique_fd.h"

namespace outside {
namespace {

constexpr const char* kRecords = "RECORDS";
constexpr const char* kAliases = "ALIASES";
constexpr const char* kDataFiles = "DATAFILES";
// The numbers of the records whose file was put back, one a line.
constexpr const char* kRestored = "RESTORED";
// A quarantined or quarantine-bound file: never through a link, never waiting on a FIFO.
constexpr int kOpenFile = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// Restored modes keep the permissions only: a record does not say who wrote it, so
// it never makes a file setuid, setgid or sticky.
constexpr mode_t kRestoredBits = 0777;

// The name the quarantine gives file `number`: "QUA" and at least five digits.
std::string NameFor(std::size_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "QUA%05zu", number);
  return text;
}

// Whether a record's quarantine name is one the quarantine gives: no other name
// can lead a restore out of the folder.
bool IsQuarantineName(const std::string& name) {
  if (name.size() < 8 || name.size() > 22 || name.compare(0, 3, "QUA") != 0) return false;
  if (!std::all_of(name.begin() + 3, name.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return false;
  }
  const std::size_t number = std::strtoull(name.c_str() + 3, nullptr, 10);
  return number > 0 && NameFor(number) == name;
}

std::string Now() {
  const time_t now = time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

bool CopyContents(int in, int out) {
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = pread(in, buffer, sizeof buffer, at);
    if (n == 0) return fsync(out) == 0;
    if (n < 0 || write(out, buffer, static_cast<std::size_t>(n)) != n) return false;
    at += n;
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `dir` is still the file open as `fd` (no link followed).
bool StillThere(int dir, const std::string& name, int fd) {
  struct stat there {};
  struct stat held {};
  return fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &held) == 0 &&
         SameFile(there, held);
}

enum class Moved { kYes, kNo, kChanged };

// Moves the file open as `fd`, named `from` in folder `from_dir`, to `to` in `to_dir`,
// never replacing a file: a rename where it can, else a copy that is complete before
// the original goes. The file that lands must be the one opened: a file swapped in
// under its name meanwhile is put back and nothing is moved. `moved` is then the
// file in its new place (the same descriptor after a rename, the copy otherwise).
Moved MoveFile(int fd, int from_dir, const std::string& from, int to_dir, const std::string& to,
               UniqueFd& moved) {
  if (renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) == 0) {
    if (StillThere(to_dir, to, fd)) {
      moved = UniqueFd(dup(fd));
      return Moved::kYes;
    }
    renameat2(to_dir, to.c_str(), from_dir, from.c_str(), RENAME_NOREPLACE);
    return Moved::kChanged;
  }
  if (errno != EXDEV && errno != EINVAL) return Moved::kNo;
  UniqueFd out(
      openat(to_dir, to.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.valid()) return Moved::kNo;
  if (CopyContents(fd, out.get())) {
    if (!StillThere(from_dir, from, fd)) {
      unlinkat(to_dir, to.c_str(), 0);
      return Moved::kChanged;
    }
    // The copy's name is on the disk before the original goes: a power cut in
    // between leaves the file in one place at least.
    if (fsync(to_dir) == 0 && unlinkat(from_dir, from.c_str(), 0) == 0) {
      moved = std::move(out);
      return Moved::kYes;
    }
  }
  unlinkat(to_dir, to.c_str(), 0);
  return Moved::kNo;
}

// Record lines as the file holds them: a torn last line (no line end) keeps its number.
std::vector<std::string> RecordLines(const std::string& text) {
  return Split(text, '\n');
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// Cuts RECORDS back to `size`: the record written last no longer stands.
void VoidRecord(int records, off_t size) {
  if (ftruncate(records, size) == 0) fsync(records);
}

// Appends one record line to RECORDS, open as `records` (locked), on a line of its
// own, and syncs it; on failure the file is cut back to what it was.
bool AppendRecord(int records, const std::string& line, off_t& before) {
  struct stat info {};
  if (fstat(records, &info) != 0) return false;
  before = info.st_size;
  char last = '\n';
  if (before > 0 && pread(records, &last, 1, before - 1) != 1) return false;
  const std::string text = (last == '\n' ? "" : "\n") + line + "\n";
  if (write(records, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
      fsync(records) == 0) {
    return true;
  }
  VoidRecord(records, before);
  return false;
}

}  // namespace

Quarantine::Quarantine() : folder_(QuarantineFolder()) {}

Trusted Quarantine::OpenFolder(bool make) const {
  if (folder_.empty()) return Trusted{UniqueFd(), Distrust::kMissing, 0};
  Trusted dir = OpenTrustedFolder(folder_, make);
  struct stat info {};
  if (dir.fd.valid() && fstat(dir.fd.get(), &info) == 0) identity_ = info;
  return dir;
}

std::string Quarantine::Problem(bool make) const {
  if (folder_.empty()) return kNoDataFolder;
  const Trusted dir = OpenFolder(make);
  if (dir.distrust == Distrust::kMissing) return make ? texts::QuarantineUnusable(folder_) : "";
  if (!dir.fd.valid()) return DistrustText(texts::QuarantineFolder(folder_), dir, true);
  for (const char* name : {kRecords, kRestored, kAliases, kDataFiles}) {
    const Trusted file = OpenTrustedFile(dir.fd.get(), name, O_RDONLY);
    if (file.distrust != Distrust::kNone && file.distrust != Distrust::kMissing) {
      return DistrustText(folder_ + "/" + name, file, false);
    }
  }
  return {};
}

bool Quarantine::IsFolder(const struct stat& folder) const {
  // Asked for each folder of the walk: once the folder was seen, no call is made.
  if (!identity_ && !folder_.empty()) {
    struct stat info {};
    if (lstat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) identity_ = info;
  }
  return identity_ && identity_->st_dev == folder.st_dev && identity_->st_ino == folder.st_ino;
}

std::vector<std::string> Quarantine::ReadLines(const char* name) const {
  const Trusted dir = OpenFolder(false);
  if (!dir.fd.valid()) return {};
  const Trusted file = OpenTrustedFile(dir.fd.get(), name, O_RDONLY);
  if (!file.fd.valid()) return {};
  return Split(ReadAll(file.fd.get()), '\n');
}

bool Quarantine::AppendLine(const char* name, const std::string& line) const {
  const Trusted dir = OpenFolder(true);
  if (!dir.fd.valid()) return false;
  const Trusted file = OpenTrustedFile(dir.fd.get(), name, O_WRONLY | O_APPEND | O_CREAT);
  if (!file.fd.valid()) return false;
  const std::string text = line + "\n";
  return write(file.fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool Quarantine::ReplaceLine(const char* name, const std::string& line) const {
  const Trusted dir = OpenFolder(true);
  if (!dir.fd.valid()) return false;
  // A file in its place that is not trusted stays as it is (Problem() names it).
  const Distrust old = OpenTrustedFile(dir.fd.get(), name, O_RDONLY).distrust;
  if (old != Distrust::kNone && old != Distrust::kMissing) return false;
  // Written whole under a name of this run's own, then renamed into place: a run
  // cut short leaves the old file, never a part of the new one.
  const std::string staged = std::string(name) + "." + std::to_string(getpid());
  unlinkat(dir.fd.get(), staged.c_str(), 0);  // left by a run of the same number
  const Trusted file = OpenTrustedFile(dir.fd.get(), staged, O_WRONLY | O_CREAT | O_EXCL);
  const std::string text = line + "\n";
  const bool whole =
      file.fd.valid() &&
      write(file.fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
      fsync(file.fd.get()) == 0 && renameat(dir.fd.get(), staged.c_str(), dir.fd.get(), name) == 0;
  if (!whole) unlinkat(dir.fd.get(), staged.c_str(), 0);
  return whole;
}

std::optional<std::size_t> Quarantine::RecordOf(const std::string& host_path,
                                                const std::string& sha) const {
  const auto records = Records();
  for (std::size_t n = records.size(); n > 0; --n) {
    const QuarantineRecord& r = records[n - 1];
    if (!r.restored && !r.name.empty() && r.original == host_path && r.sha256 == sha) return n;
  }
  return std::nullopt;
}

Taken Quarantine::Take(const std::string& host_path, const std::string& signature,
                       const std::string& id, int scanned) {
  Taken taken;
  // The file is reached from the root without following a link, and it is this
  // very file, opened once, that is hashed, recorded, moved and made read-only.
  std::string base;
  const UniqueFd from_dir = OpenParentNoFollow(host_path, base);
  const UniqueFd file(!from_dir.valid() ? -1
                      : scanned >= 0    ? fcntl(scanned, F_DUPFD_CLOEXEC, 0)
                                        : openat(from_dir.get(), base.c_str(), kOpenFile));
  struct stat info {};
  if (!file.valid() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    taken.why = texts::kNoPlainFile;
    return taken;
  }
  const auto sha = DescriptorSha256Hex(file.get());
  if (!sha) {
    taken.why = texts::kCannotRead;
    return taken;
  }
  const Trusted dir = OpenFolder(true);
  if (!dir.fd.valid()) {
    taken.why = dir.distrust == Distrust::kMissing
                    ? texts::QuarantineUnusable(folder_)
                    : DistrustText(texts::QuarantineFolder(folder_), dir, true);
    return taken;
  }
  const Trusted records = OpenTrustedFile(dir.fd.get(), kRecords, O_RDWR | O_APPEND | O_CREAT);
  if (!records.fd.valid()) {
    taken.why = DistrustText(folder_ + "/" + kRecords, records, false);
    return taken;
  }
  // One disinfector at a time numbers and writes records.
  if (flock(records.fd.get(), LOCK_EX) != 0) {
    taken.why = texts::QuarantineUnusable(folder_);
    return taken;
  }
  // Another Clean Up of the same file may have taken it while this one waited.
  if (!StillThere(from_dir.get(), base, file.get())) {
    if (const auto number = RecordOf(host_path, *sha)) {
      taken.number = *number;
      taken.earlier = true;
    } else {
      taken.why = texts::kChangedWhileMoved;
    }
    return taken;
  }
  const std::size_t number = RecordLines(ReadAll(records.fd.get())).size() + 1;
  std::string name;
  for (std::size_t n = number;; ++n) {
    name = NameFor(n);
    struct stat occupied {};
    if (fstatat(dir.fd.get(), name.c_str(), &occupied, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (n > number + 1000) {
      taken.why = texts::kNoFreeName;
      return taken;
    }
  }
  std::ostringstream record;
  record << Now() << '\t' << Escape(host_path) << '\t' << name << '\t' << Escape(signature) << '\t'
         << id << '\t' << info.st_size << '\t' << std::oct << (info.st_mode & 07777) << std::dec
         << '\t' << *sha;
  // The record first: a file is never in quarantine without one. Should the move
  // fail, the record goes again.
  off_t before = 0;
  if (!AppendRecord(records.fd.get(), record.str(), before)) {
    taken.why = texts::kNoRecord;
    return taken;
  }
  UniqueFd moved;
  switch (MoveFile(file.get(), from_dir.get(), base, dir.fd.get(), name, moved)) {
    case Moved::kYes:
      break;
    case Moved::kChanged:
      VoidRecord(records.fd.get(), before);
      taken.why = texts::kChangedWhileMoved;
      return taken;
    case Moved::kNo:
      VoidRecord(records.fd.get(), before);
      taken.why = texts::kCannotMove;
      return taken;
  }
  fchmod(moved.get(), 0400);
  taken.number = number;
  return taken;
}

std::vector<QuarantineRecord> Quarantine::Records() const {
  std::vector<QuarantineRecord> records;
  const auto restored = ReadLines(kRestored);
  for (const auto& line : ReadLines(kRecords)) {
    const auto f = Split(line, '\t');
    QuarantineRecord r;
    if (f.size() == 8) {
      r.time = f[0];
      r.original = Unescape(f[1]).value_or("");
      if (IsQuarantineName(f[2])) r.name = f[2];
      r.signature = Unescape(f[3]).value_or("");
      r.id = f[4];
      r.size = std::strtoull(f[5].c_str(), nullptr, 10);
      r.mode = static_cast<unsigned>(std::strtoul(f[6].c_str(), nullptr, 8));
      r.sha256 = f[7];
    }
    r.restored = std::find(restored.begin(), restored.end(), std::to_string(records.size() + 1)) !=
                 restored.end();
    records.push_back(r);  // a damaged line keeps its number
  }
  return records;
}

std::string Quarantine::Restore(std::size_t number) {
  const auto records = Records();
  if (number < 1 || number > records.size()) return texts::NoSuchRecord(number);
  const QuarantineRecord& r = records[number - 1];
  if (r.name.empty() || r.original.empty()) return texts::Damaged(number);
  const Trusted dir = OpenFolder(false);
  const UniqueFd held(dir.fd.valid() ? openat(dir.fd.get(), r.name.c_str(), kOpenFile) : -1);
  struct stat info {};
  if (!held.valid() || fstat(held.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return texts::Gone(number);
  }
  if (DescriptorSha256Hex(held.get()).value_or("") != r.sha256) {
    return texts::ChangedInQuarantine(number);
  }
  // The way back is opened folder by folder: a link put in its place is not followed.
  std::string base;
  const UniqueFd to_dir = OpenParentNoFollow(r.original, base);
  if (!to_dir.valid()) {
    return texts::WayBackBlocked(r.original);
  }
  UniqueFd moved;
  switch (MoveFile(held.get(), dir.fd.get(), r.name, to_dir.get(), base, moved)) {
    case Moved::kYes:
      break;
    case Moved::kChanged:
      return texts::ChangedWhileRestored(number);
    case Moved::kNo:
      return errno == EEXIST ? texts::Occupied(r.original) : texts::CannotWrite(r.original);
  }
  fchmod(moved.get(), r.mode & kRestoredBits);
  AppendLine(kRestored, std::to_string(number));
  return {};
}

const std::unordered_map<std::string, std::string>& Quarantine::Aliases(bool prune) const {
  if (aliases_) return *aliases_;
  aliases_.emplace();
  // The aliases in the order of their latest line.
  std::vector<std::pair<std::string, std::string>> newest;
  const auto lines = ReadLines(kAliases);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const auto tab = line->find('\t');
    if (tab == std::string::npos) continue;
    const auto target = Unescape(line->substr(tab + 1));
    std::string alias = line->substr(0, tab);
    if (!target || aliases_->count(alias)) continue;
    aliases_->emplace(alias, *target);
    newest.emplace_back(std::move(alias), line->substr(tab + 1));
  }
  if (prune && lines.size() > kAliasesKept) {
    if (newest.size() > kAliasesKept) newest.resize(kAliasesKept);
    std::string kept;
    for (auto it = newest.rbegin(); it != newest.rend(); ++it) {
      kept += (kept.empty() ? "" : "\n") + it->first + '\t' + it->second;
    }
    if (ReplaceLine(kAliases, kept)) {
      aliases_->clear();
      for (const auto& [alias, escaped] : newest) aliases_->emplace(alias, *Unescape(escaped));
    }
  }
  return *aliases_;
}

void Quarantine::RememberAlias(const std::string& alias, const std::string& host_path) {
  const auto& table = Aliases(true);
  if (const auto it = table.find(alias); it != table.end() && it->second == host_path) return;
  if (AppendLine(kAliases, alias + '\t' + Escape(host_path))) (*aliases_)[alias] = host_path;
}

std::optional<std::string> Quarantine::AliasTarget(const std::string& alias) const {
  const auto& table = Aliases(false);
  const auto it = table.find(alias);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void Quarantine::RememberDataFiles(const std::vector<std::string>& files) {
  std::string line;
  for (const auto& file : files) line += (line.empty() ? "" : "\t") + Escape(file);
  if (files.empty() && ReadLines(kDataFiles).empty()) return;
  ReplaceLine(kDataFiles, line);
}

std::vector<std::string> Quarantine::DataFiles() const {
  std::vector<std::string> files;
  const auto lines = ReadLines(kDataFiles);
  if (lines.empty()) return files;
  for (const auto& field : Split(lines.front(), '\t')) {
    if (auto file = Unescape(field)) files.push_back(*file);
  }
  return files;
}

}  // namespace outside
