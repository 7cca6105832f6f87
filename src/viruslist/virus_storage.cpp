#include "viruslist/virus_storage.h"

#include <array>
#include <vector>

#include "base/config.h"
#include "base/virus_file.h"

namespace korvane {
namespace {

// One copy routine for both directions: the configuration file to the backup, or
// back. The target is staged, so a failure part-way leaves it as it was.
void CopyConfigFile(Config& config, const std::string& backup_path, bool restore) {
  pc::Dos& dos = config.machine().dos();
  text::DosFile source(dos);
  text::DosFile target(dos);
  source.Assign(restore ? backup_path : config.ConfigPath());
  target.Assign(restore ? config.ConfigPath() : backup_path);
  source.Reset(pc::OpenMode::kRead);
  target.RewriteStaged(pc::NewFileAccess::kOwnerOnly);  // it holds the password
  const std::uint32_t size = source.FileSize();
  std::vector<std::uint8_t> buffer(8192);
  std::uint32_t total = 0;
  while (total < size) {
    const std::uint32_t n =
        source.BlockReadSome(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    // A source that shrank while being copied would never reach its size.
    if (n == 0) pc::RaiseRunError(pc::dos_error::kDiskReadError);
    target.BlockWrite(buffer.data(), n);
    total += n;
  }
  target.Close();
  source.Close();
}

}  // namespace

std::string ReadVirusName(Config& config, std::uint16_t n) {
  VirusRecord r;
  config.OpenConfigFile();
  ReadVirusRecord(config.File(), n, r);
  config.CloseConfigFile();
  return r.Name.str();
}

void RemoveVirusRecord(Config& config, std::uint16_t& cursor, std::uint16_t& count) {
  config.OpenConfigFile();
  SeekVirusRecord(config.File(), cursor);
  --count;
  if (count < cursor) {
    --cursor;
  } else {
    VirusRecord r;
    for (std::uint32_t m = cursor; m <= count; ++m) {
      ReadVirusRecord(config.File(), static_cast<std::uint16_t>(m + 1), r);
      WriteVirusRecord(config.File(), static_cast<std::uint16_t>(m), r);
    }
  }
  config.File().Truncate();
  config.CloseConfigFile();
}

void BackupConfigFile(Config& config, const std::string& backup_path) {
  CopyConfigFile(config, backup_path, false);
}

void RestoreConfigFile(Config& config, const std::string& backup_path) {
  CopyConfigFile(config, backup_path, true);
}

void DeleteConfigBackup(Config& config, const std::string& backup_path) {
  text::DosFile backup(config.machine().dos());
  backup.Assign(backup_path);
  backup.Erase();
}

}  // namespace korvane
