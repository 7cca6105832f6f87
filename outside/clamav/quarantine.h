#pragma once
// The ClamAV bridge's quarantine: the folder QUARANT beside the configuration
// file (mode 0700), the files taken into it (mode 0400) and one record line per
// file in QUARANT/RECORDS. The folder also keeps the bridge's alias table and the
// data files the last scan used, so that the disinfector finds what the scanner saw.

#include <optional>
#include <string>
#include <vector>

namespace outside {

struct QuarantineRecord {
  std::string time;  // UTC, "2026-12-12T22:04:05Z"
  std::string original;
  std::string name;  // in the quarantine folder
  std::string signature;
  std::string id;
  unsigned long long size = 0;
  unsigned mode = 0;
  std::string sha256;
  bool restored = false;  // its file was put back (kept apart from the record line)
};

class Quarantine {
 public:
  // The folder beside the configuration file, found as the shell finds that file.
  Quarantine();

  const std::string& folder() const { return folder_; }
  bool Holds(const std::string& host_path) const;

  // Moves `host_path` (an absolute path without links; a regular file) into the folder
  // and writes its record, synced before the move. Returns the record number, or
  // nothing with `why` set: then the file stayed where it was and has no record.
  // `scanned`, when given, is the file as the engine scanned it: that descriptor is the
  // one hashed and moved (and only while the path still names it).
  std::optional<std::size_t> Take(const std::string& host_path, const std::string& signature,
                                  const std::string& id, std::string& why, int scanned = -1);
  // Puts file `number` back where it was, with its mode, and notes that it was
  // restored; empty on success, else why not.
  std::string Restore(std::size_t number);
  std::vector<QuarantineRecord> Records() const;

  // The alias table: the host path of an alias the scanner printed.
  void RememberAlias(const std::string& alias, const std::string& host_path);
  std::optional<std::string> AliasTarget(const std::string& alias) const;

  // The data files the last scan used.
  void RememberDataFiles(const std::vector<std::string>& files);
  std::vector<std::string> DataFiles() const;

 private:
  // The folder opened as a folder that is no link, made when missing; -1 when it
  // cannot be.
  int OpenFolder() const;
  std::vector<std::string> ReadLines(const char* name) const;
  bool AppendLine(const char* name, const std::string& line, bool replace = false) const;

  std::string folder_;
};

}  // namespace outside
