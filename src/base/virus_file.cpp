#include "base/virus_file.h"

#include <array>

#include "base/config_record.h"

namespace korvane {
namespace {

// Record numbers are 16-bit: record 0 wraps to the far end of the file, so
// that reading it fails rather than reading the header.
std::uint32_t RecordOffset(std::uint16_t n) {
  return static_cast<std::uint32_t>(kConfigRecordSize) +
         static_cast<std::uint16_t>(n - 1) * static_cast<std::uint32_t>(kVirusRecordSize);
}

}  // namespace

void SeekVirusRecord(text::DosFile& file, std::uint16_t n) {
  file.Seek(RecordOffset(n));
}

void ReadVirusRecord(text::DosFile& file, std::uint16_t n, VirusRecord& record) {
  SeekVirusRecord(file, n);
  std::array<std::uint8_t, kVirusRecordSize> bytes{};
  file.BlockRead(bytes.data(), kVirusRecordSize);
  record = text::FromBytes<VirusRecord>(bytes);
}

void WriteVirusRecord(text::DosFile& file, std::uint16_t n, const VirusRecord& record) {
  SeekVirusRecord(file, n);
  const auto bytes = text::ToBytes(record);
  file.BlockWrite(bytes.data(), kVirusRecordSize);
}

void WriteBuiltInVirusList(text::DosFile& file) {
  for (std::uint16_t i = 0; i < BuiltInVirusCount; ++i) {
    WriteVirusRecord(file, static_cast<std::uint16_t>(i + 1),
                     BuiltInVirusRecord(BuiltInVirusTable[i]));
  }
}

}  // namespace korvane
