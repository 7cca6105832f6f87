#pragma once
// The ClamAV bridge's quarantine: the folder QUARANT (mode 0700) beside the
// configuration file, or in the user's data folder for a shared one, the files taken
// into it (mode 0400) and one record line per file in QUARANT/RECORDS. The folder
// also keeps the bridge's alias table and the data files the last scan used, so that
// the disinfector finds what the scanner saw. The folder and those files are used
// only while they are the user's own and no one else can write them.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/trusted_file.h"

namespace outside {

struct QuarantineRecord {
  std::string time;  // UTC, "2026-12-12T22:04:05Z"
  std::string original;
  std::string name;  // in the quarantine folder; empty when the record's is none it gives
  std::string signature;
  std::string id;
  unsigned long long size = 0;
  unsigned mode = 0;
  std::string sha256;
  bool restored = false;  // its file was put back (kept apart from the record line)
};

// What became of a file Clean Up meant to take.
struct Taken {
  std::size_t number = 0;  // its record; 0: it stays where it was, for `why`
  bool earlier = false;    // another Clean Up took it meanwhile, as `number`
  std::string why;
};

class Quarantine {
 public:
  // The user's quarantine folder (QuarantineFolder()).
  Quarantine();
  explicit Quarantine(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  // Why the folder, or one of its bookkeeping files, is not used (one clause that
  // says what to do); empty when all is well. `make`: the folder is made when missing.
  std::string Problem(bool make = false) const;
  // Whether `folder` is the quarantine folder (device and inode).
  bool IsFolder(const struct stat& folder) const;

  // Moves `host_path` (an absolute path without links; a regular file) into the folder
  // and writes its record, synced before the move. Without a number the file stayed
  // where it was and has no record. `scanned`, when given, is the file as the engine
  // scanned it: that descriptor is the one hashed and moved (and only while the path
  // still names it).
  Taken Take(const std::string& host_path, const std::string& signature, const std::string& id,
             int scanned = -1);
  // Puts file `number` back where it was, with its mode, and notes that it was
  // restored; empty on success, else why not.
  std::string Restore(std::size_t number);
  std::vector<QuarantineRecord> Records() const;

  // The alias table: the host path of an alias the scanner printed. It is read once a
  // run; what a run adds is appended, and the aliases of earlier runs are kept up to
  // kAliasesKept (the newest), so the table never grows without bound.
  static constexpr std::size_t kAliasesKept = 1000;
  void RememberAlias(const std::string& alias, const std::string& host_path);
  std::optional<std::string> AliasTarget(const std::string& alias) const;

  // The data files the last scan used.
  void RememberDataFiles(const std::vector<std::string>& files);
  std::vector<std::string> DataFiles() const;

 private:
  Trusted OpenFolder(bool make) const;
  std::vector<std::string> ReadLines(const char* name) const;
  bool AppendLine(const char* name, const std::string& line) const;
  // `name` replaced whole by `line`: written under another name and renamed into place.
  bool ReplaceLine(const char* name, const std::string& line) const;
  // The record of the file at `host_path` with this SHA-256 still held here, if any.
  std::optional<std::size_t> RecordOf(const std::string& host_path, const std::string& sha) const;

  // The alias table as read, an alias's latest line winning; `prune` first rewrites a
  // table longer than kAliasesKept with the newest kAliasesKept aliases.
  const std::unordered_map<std::string, std::string>& Aliases(bool prune) const;

  std::string folder_;
  mutable std::optional<struct stat> identity_;  // of the folder, once seen
  mutable std::optional<std::unordered_map<std::string, std::string>> aliases_;
};

}  // namespace outside
