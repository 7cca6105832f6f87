/*
 * Keeps quarantined files in a folder inside the configuration folder, each under a numbered QUA
 * name, beside three tab-separated text files: the records of moved files, aliases for paths, and
 * the data files last remembered. Take moves a file in and appends its record. Records reads the
 * records back so that a record's number is its line's position. Restore checks the held file's
 * hash against its record and moves it back without replacing anything. Files inside the folder
 * are reached through a folder descriptor opened with O_NOFOLLOW.
 */
#include "clamav_quarantine.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "clamav_names.h"
#include "config_folder.h"
#include "dos_path.h"
#include "sha256.h"

namespace outside {
namespace {

// The line files kept in the quarantine folder; each line is one entry whose fields are separated
// by tabs.
constexpr const char* kRecords = "RECORDS";
constexpr const char* kAliases = "ALIASES";
constexpr const char* kDataFiles = "DATAFILES";

// UTC time to the second in ISO 8601 form, which fits the 32-byte buffer.
std::string Now() {
  const time_t now = time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Text that ends with the separator gives no empty last field, and empty text gives no fields, so
// a file's final newline adds no entry.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

// The fsync puts the copy on disk before the caller unlinks the source; a short write counts as
// failure.
bool CopyContents(int in, int out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) return fsync(out) == 0;
    if (n < 0 || write(out, buffer, static_cast<std::size_t>(n)) != n) return false;
  }
}

// Moves a file without ever replacing one: a rename where it can, else a copy that
// is complete before the original goes.
bool MoveFile(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  // RENAME_NOREPLACE makes an existing target fail with EEXIST instead of being overwritten. EXDEV
  // (another filesystem) and EINVAL (flag not supported) fall through to the copy.
  if (renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EXDEV && errno != EINVAL) return false;
  const int in = openat(from_dir, from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL keeps the copy from replacing a file too, so EEXIST also reaches Take's numbering loop.
  const int out = openat(to_dir, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0 && CopyContents(in, out);
  close(in);
  if (out >= 0) ok = close(out) == 0 && ok;
  if (ok && unlinkat(from_dir, from.c_str(), 0) == 0) return true;
  // A partial or orphaned copy is removed, so the source stays the only instance.
  if (out >= 0) unlinkat(to_dir, to.c_str(), 0);
  return false;
}

// Owns one descriptor and closes it at scope end; a negative value from a failed open is never
// closed.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Quarantine::Quarantine() {
  const std::string config = ConfigFolder();
  folder_ = config + "/" + MatchName(config, "QUARANT");
}

bool Quarantine::Holds(const std::string& host_path) const {
  // The added slash keeps a sibling such as the folder's name plus more letters from matching; the
  // folder itself is not held.
  return host_path.compare(0, folder_.size() + 1, folder_ + "/") == 0;
}

int Quarantine::OpenFolder() const {
  // The mkdir result is ignored because an existing folder is fine; O_NOFOLLOW makes the open
  // refuse a link put in the folder's place.
  mkdir(folder_.c_str(), 0700);
  return open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<std::string> Quarantine::ReadLines(const char* name) const {
  const Fd dir(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A missing folder or file reads as no lines.
  if (dir.get() < 0) return {};
  const Fd file(openat(dir.get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return {};
  std::string text;
  char buffer[65536];
  ssize_t n;
  while ((n = read(file.get(), buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return Split(text, '\n');
}

bool Quarantine::AppendLine(const char* name, const std::string& line, bool replace) const {
  const Fd dir(OpenFolder());
  if (dir.get() < 0) return false;
  // replace truncates, as used for the one-line DATAFILES; otherwise lines are appended.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (replace ? O_TRUNC : O_APPEND);
  const Fd file(openat(dir.get(), name, flags, 0600));
  if (file.get() < 0) return false;
  const std::string text = line + "\n";
  return write(file.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::size_t> Quarantine::Take(const std::string& host_path,
                                            const std::string& signature, const std::string& id,
                                            std::string& why) {
  struct stat info {};
  if (lstat(host_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is no longer a plain file";
    return std::nullopt;
  }
  const auto sha = FileSha256Hex(host_path);
  if (!sha) {
    why = "it cannot be read";
    return std::nullopt;
  }
  const Fd dir(OpenFolder());
  if (dir.get() < 0) {
    why = "the quarantine folder " + folder_ + " cannot be used";
    return std::nullopt;
  }
  // The record number is one past the count of lines, and the file name starts there. If a
  // leftover file holds the name, later numbers are tried, up to 1000 beyond. For example, with 3
  // records and QUA00004 taken, the file becomes QUA00005 while 4 is returned.
  const std::size_t number = Records().size() + 1;
  std::string name;
  for (std::size_t n = number;; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "QUA%05zu", n);
    name = text;
    if (MoveFile(AT_FDCWD, host_path, dir.get(), name)) break;
    if (errno != EEXIST || n > number + 1000) {
      why = "it cannot be moved";
      return std::nullopt;
    }
  }
  // Left readable only by its owner while held; the original mode is in the record.
  fchmodat(dir.get(), name.c_str(), 0400, 0);
  std::ostringstream record;
  // Eight fields: time, escaped path, held name, escaped signature, ID, size, mode in octal, hash.
  // Records parses them in this order, reading the mode back as octal.
  record << Now() << '\t' << Escape(host_path) << '\t' << name << '\t' << Escape(signature) << '\t'
         << id << '\t' << info.st_size << '\t' << std::oct << (info.st_mode & 07777) << std::dec
         << '\t' << *sha;
  if (!AppendLine(kRecords, record.str())) {
    why = "its record cannot be written; it is in " + folder_ + "/" + name;
    return std::nullopt;
  }
  return number;
}

std::vector<QuarantineRecord> Quarantine::Records() const {
  std::vector<QuarantineRecord> records;
  for (const auto& line : ReadLines(kRecords)) {
    const auto f = Split(line, '\t');
    QuarantineRecord r;
    // A line that does not split into exactly eight fields gives an empty record.
    if (f.size() == 8) {
      r.time = f[0];
      r.original = Unescape(f[1]).value_or("");
      r.name = f[2];
      r.signature = Unescape(f[3]).value_or("");
      r.id = f[4];
      r.size = std::strtoull(f[5].c_str(), nullptr, 10);
      r.mode = static_cast<unsigned>(std::strtoul(f[6].c_str(), nullptr, 8));
      r.sha256 = f[7];
    }
    records.push_back(r);  // a damaged line keeps its number
  }
  return records;
}

std::string Quarantine::Restore(std::size_t number) {
  const auto records = Records();
  // Numbers are 1-based line positions, as List shows them.
  if (number < 1 || number > records.size()) return "there is no record " + std::to_string(number);
  const QuarantineRecord& r = records[number - 1];
  if (r.name.empty() || r.original.empty())
    return "record " + std::to_string(number) + " is damaged";
  const Fd dir(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const std::string held = folder_ + "/" + r.name;
  struct stat info {};
  if (dir.get() < 0 || fstatat(dir.get(), r.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return "file " + std::to_string(number) + " is no longer in quarantine";
  }
  // An unreadable held file hashes to an empty text and so fails the check.
  if (FileSha256Hex(held).value_or("") != r.sha256) {
    return "file " + std::to_string(number) + " has changed in quarantine; it stays there";
  }
  if (!MoveFile(dir.get(), r.name, AT_FDCWD, r.original)) {
    return errno == EEXIST ? r.original + " exists; nothing was replaced"
                           : r.original + " cannot be written";
  }
  // Puts back the permission bits saved at Take; the result is ignored.
  chmod(r.original.c_str(), r.mode);
  return {};
}

void Quarantine::RememberAlias(const std::string& alias, const std::string& host_path) {
  // No line is written when the latest entry already maps this alias to this path, so repeated
  // runs do not grow the file.
  if (AliasTarget(alias) == host_path) return;
  AppendLine(kAliases, alias + '\t' + Escape(host_path));
}

std::optional<std::string> Quarantine::AliasTarget(const std::string& alias) const {
  std::optional<std::string> target;
  for (const auto& line : ReadLines(kAliases)) {
    const auto tab = line.find('\t');
    // The tab's position must equal the alias length, so that only the whole word matches and not
    // a prefix; a later line overrides an earlier one.
    if (tab != std::string::npos && line.compare(0, tab, alias) == 0 && tab == alias.size()) {
      target = Unescape(line.substr(tab + 1));
    }
  }
  return target;
}

void Quarantine::RememberDataFiles(const std::vector<std::string>& files) {
  std::string line;
  for (const auto& file : files) line += (line.empty() ? "" : "\t") + Escape(file);
  // An empty list is written only to clear one already on file, so that no DATAFILES file is
  // created for nothing.
  if (files.empty() && ReadLines(kDataFiles).empty()) return;
  AppendLine(kDataFiles, line, true);
}

std::vector<std::string> Quarantine::DataFiles() const {
  std::vector<std::string> files;
  const auto lines = ReadLines(kDataFiles);
  if (lines.empty()) return files;
  // Only the first line is used, and fields that do not unescape are dropped.
  for (const auto& field : Split(lines.front(), '\t')) {
    if (auto file = Unescape(field)) files.push_back(*file);
  }
  return files;
}

}  // namespace outside
