#pragma once
// Virus records on the open configuration file: record n (from 1) at byte
// 405 + (n - 1) * 67. A record read that gets fewer than 67 bytes is error 100.

#include <cstdint>

#include "base/text/dos_file.h"
#include "base/virus_record.h"

namespace korvane {

void SeekVirusRecord(text::DosFile& file, std::uint16_t n);
void ReadVirusRecord(text::DosFile& file, std::uint16_t n, VirusRecord& record);
// Writing the record behind the last appends.
void WriteVirusRecord(text::DosFile& file, std::uint16_t n, const VirusRecord& record);
// Records 1 to 30 from the built-in table, into a freshly created file.
void WriteBuiltInVirusList(text::DosFile& file);

}  // namespace korvane
