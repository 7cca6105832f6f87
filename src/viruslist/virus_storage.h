#pragma once
// The virus list in the configuration file: record n (from 1) at byte
// 405 + (n - 1) * 67, read and written one at a time through the configuration
// file handle; the whole-file backup KORVANE.VLT. Every failure is a run-time
// error; a record read that gets fewer than 67 bytes is error 100.

#include <cstdint>
#include <string>

#include "viruslist/virus_record.h"

namespace korvane {

class Config;

// The list module's state.
struct VirusListState {
  VirusRecord CleanVirusRecord;  // the virus Clean Up works on, read at start-up
  std::string BackupPath;        // KORVANE.VLT, a full path fixed at start-up
  // The record the Information screen shows; 0 until it has shown one.
  std::uint16_t InfoVirusNumber = 0;
};

// On the open configuration file.
void SeekVirusRecord(Config& config, std::uint16_t n);
void ReadVirusRecord(Config& config, std::uint16_t n, VirusRecord& record);
// Writing record VirusCount + 1 appends.
void WriteVirusRecord(Config& config, std::uint16_t n, const VirusRecord& record);
// Records 1 to 30 from the built-in table, into the freshly created file.
void WriteBuiltInVirusList(Config& config);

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
