#pragma once
// The settings record at the start of the configuration file, every field at
// its file offset. Both programs include this header; it needs nothing but the
// text library's record types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text/fixed_string.h"
#include "base/text/record_bytes.h"

namespace korvane {

inline constexpr std::size_t kScanSwitchCount = 16;
inline constexpr std::size_t kCleanSwitchCount = 6;

// 405 bytes, packed; the virus records follow it in the file.
struct ConfigRecord {
  std::array<char, 8> Signature{};   // no length byte
  text::FixedString<40> ProgramDir;  // ends in "\" when not empty
  text::FixedString<40> ScanOverlayExtensions;
  text::FixedString<40> ScanReportFile;
  text::FixedString<40> ScanVirusDataFile;
  text::FixedString<40> CleanOverlayExtensions;
  text::FixedString<40> CleanReportFile;
  text::FixedString<26> LocalDrives;
  text::FixedString<26> NetworkDrives;
  text::FixedString<4> QuickKeyDrives;  // character k: the drive of quick key Fk
  text::FixedString<22> Password;       // scrambled
  text::FixedString<12> ScanProgram;
  text::FixedString<12> NetScanProgram;
  text::FixedString<12> CleanProgram;
  text::Le16 ColorSetting;
  text::Le16 SaverMinutes;
  text::Le16 CleanVirusNumber;
  text::Flag OptionsLocked;
  // One per scanner switch; the last is "Pause on full screen", true when that
  // switch is NOT passed.
  std::array<text::Flag, kScanSwitchCount> ScanSwitches{};
  text::Flag AutoCleanUp;
  // One per disinfector switch; the last as for the scanner.
  std::array<text::Flag, kCleanSwitchCount> CleanSwitches{};
};

inline constexpr std::size_t kConfigRecordSize = 405;
static_assert(sizeof(ConfigRecord) == kConfigRecordSize);
static_assert(offsetof(ConfigRecord, ProgramDir) == 8);
static_assert(offsetof(ConfigRecord, ScanOverlayExtensions) == 49);
static_assert(offsetof(ConfigRecord, ScanReportFile) == 90);
static_assert(offsetof(ConfigRecord, ScanVirusDataFile) == 131);
static_assert(offsetof(ConfigRecord, CleanOverlayExtensions) == 172);
static_assert(offsetof(ConfigRecord, CleanReportFile) == 213);
static_assert(offsetof(ConfigRecord, LocalDrives) == 254);
static_assert(offsetof(ConfigRecord, NetworkDrives) == 281);
static_assert(offsetof(ConfigRecord, QuickKeyDrives) == 308);
static_assert(offsetof(ConfigRecord, Password) == 313);
static_assert(offsetof(ConfigRecord, ScanProgram) == 336);
static_assert(offsetof(ConfigRecord, NetScanProgram) == 349);
static_assert(offsetof(ConfigRecord, CleanProgram) == 362);
static_assert(offsetof(ConfigRecord, ColorSetting) == 375);
static_assert(offsetof(ConfigRecord, SaverMinutes) == 377);
static_assert(offsetof(ConfigRecord, CleanVirusNumber) == 379);
static_assert(offsetof(ConfigRecord, OptionsLocked) == 381);
static_assert(offsetof(ConfigRecord, ScanSwitches) == 382);
static_assert(offsetof(ConfigRecord, AutoCleanUp) == 398);
static_assert(offsetof(ConfigRecord, CleanSwitches) == 399);

inline constexpr std::array<char, 8> kConfigSignature = {'K', 'V', '-', '0', '3', '.', '0', '0'};

// Every field at its default; `ProgramDir` is set when a file is created.
constexpr ConfigRecord DefaultConfigRecord() {
  ConfigRecord r;
  r.Signature = kConfigSignature;
  r.ScanOverlayExtensions = ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF";
  r.ScanReportFile = "NUL";
  r.CleanOverlayExtensions = ".OVL .OVG .OV1 .OV2 .OVR .SYS .BIN .PIF";
  r.CleanReportFile = "NUL";
  r.LocalDrives = "ABC";
  r.QuickKeyDrives = "AB";
  r.ScanProgram = "SCAN.EXE";
  r.NetScanProgram = "NETSCAN.EXE";
  r.CleanProgram = "CLEAN.EXE";
  r.ColorSetting = 16;
  r.SaverMinutes = 3;
  r.CleanVirusNumber = 23;
  r.ScanSwitches[kScanSwitchCount - 1] = true;
  r.CleanSwitches[kCleanSwitchCount - 1] = true;
  return r;
}

// The defaults of a file made in a Linux user's data folder (drive C:) with the
// home folder as drive A: (F1, the only quick key): a scan of the home takes
// every file in every folder and reports into `report_file`, Clean Up checks every
// file; the local drives are the two that exist.
inline ConfigRecord HomeConfigRecord(std::string_view report_file) {
  ConfigRecord r = DefaultConfigRecord();
  constexpr std::size_t kAllFiles = 4, kSubdirectories = 9, kReport = 14;  // switch numbers
  for (const std::size_t k : {kAllFiles, kSubdirectories, kReport}) r.ScanSwitches[k - 1] = true;
  // Clean Up from its dialog checks every file too, as the scan found them.
  constexpr std::size_t kCheckAllFiles = 1;
  r.CleanSwitches[kCheckAllFiles - 1] = true;
  r.ScanReportFile = report_file;
  r.LocalDrives = "AC";
  r.QuickKeyDrives = "A";
  return r;
}

}  // namespace korvane
