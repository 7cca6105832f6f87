#pragma once
// The virus list in the configuration file, each operation opening and closing
// the file itself (base/virus_file.h works on the open file); the whole-file
// backup KORVANE.VLT. Every failure is a run-time error.

#include <cstdint>
#include <string>

#include "base/virus_file.h"
#include "base/virus_record.h"

namespace korvane {

class Config;

// The list module's state.
struct VirusListState {
  VirusRecord CleanVirusRecord;  // the virus Clean Up works on, read at start-up
  std::string BackupPath;        // KORVANE.VLT, a full path fixed at start-up
  // The record the Information screen shows; 0 until it has shown one.
  std::uint16_t InfoVirusNumber = 0;
};

// Opens and closes the file itself.
std::string ReadVirusName(Config& config, std::uint16_t n);
// Removes record `cursor` of `count`: later records move down one place and the
// file is cut behind the last; the cursor steps back only when the last record
// went.
void RemoveVirusRecord(Config& config, std::uint16_t& cursor, std::uint16_t& count);

// Copies the configuration file to the backup and back, byte for byte.
void BackupConfigFile(Config& config, const std::string& backup_path);
void RestoreConfigFile(Config& config, const std::string& backup_path);
void DeleteConfigBackup(Config& config, const std::string& backup_path);

}  // namespace korvane
