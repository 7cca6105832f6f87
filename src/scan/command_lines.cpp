#include "scan/command_lines.h"

#include "base/message_ids.h"
#include "base/message_table.h"

namespace korvane {
namespace {

// Switch numbers (from 1) with a value or a rule of their own.
namespace scan_switch {
constexpr std::size_t kOverlays = 5;
constexpr std::size_t kMany = 7;
constexpr std::size_t kUnattend = 8;
constexpr std::size_t kReport = 14;
constexpr std::size_t kExternalData = 15;
constexpr std::size_t kPause = 16;
}  // namespace scan_switch
namespace clean_switch {
constexpr std::size_t kOverlays = 2;
constexpr std::size_t kNoMemory = 3;
constexpr std::size_t kReport = 5;
constexpr std::size_t kPause = 6;
}  // namespace clean_switch

std::string Switch(int section, std::size_t k) {
  return " /" + GetMessage(section, static_cast<int>(k));
}

constexpr const char* kTempReportName = "KORVANE.\x7f\x7f\x7f";

// The temporary report can be named with its folder in a command tail.
bool BesideConfig(const Config& config) {
  return config.ConfigDir.find(' ') == std::string::npos;
}

}  // namespace

std::string TempReportFile(const Config& config) {
  return (BesideConfig(config) ? config.ConfigDir : config.StartDir) + kTempReportName;
}

std::string TempReportArgument(const Config& config) {
  return BesideConfig(config) ? TempReportFile(config) : kTempReportName;
}

bool ReportWanted(bool flag, std::string_view report_file) {
  return flag && !report_file.empty() && report_file != "CON";
}

ScanCall ScanCommandLine(const Config& config, std::string_view target) {
  const ConfigRecord& r = config.Record;
  ScanCall call;
  const char drive = target.empty() ? '\0' : target[0];
  call.local = r.LocalDrives.view().find(drive) != std::string_view::npos;
  call.program_dir = call.local ? config.ScanProgramDir : config.NetScanProgramDir;
  call.program_name = (call.local ? r.ScanProgram : r.NetScanProgram).str();
  call.caption = GetMessage(call.local ? kMsgCaptionLocal : kMsgCaptionNetwork);
  call.report_wanted =
      ReportWanted(r.ScanSwitches[scan_switch::kReport - 1], r.ScanReportFile.view());

  // The tail is not cut: the programs get it whole (a cut one would name a
  // wrong file).
  std::string& tail = call.tail;
  tail = target;
  for (std::size_t k = 1; k <= kScanSwitchCount; ++k) {
    bool set = r.ScanSwitches[k - 1];
    // Stored with the sense of its label, "Pause on full screen".
    if (k == scan_switch::kPause) set = !set;
    if (!set) continue;
    if (k == scan_switch::kMany && !call.local) continue;
    if (k == scan_switch::kUnattend && call.local) continue;
    tail += Switch(kMsgScanSwitchWords, k);
    if (k == scan_switch::kOverlays && !r.ScanOverlayExtensions.empty()) {
      tail += " " + r.ScanOverlayExtensions.str();
    } else if (k == scan_switch::kReport && call.report_wanted) {
      tail += " " + TempReportArgument(config);
    } else if (k == scan_switch::kExternalData) {
      tail += " " + r.ScanVirusDataFile.str();  // also when empty
    }
  }
  return call;
}

CleanCall CleanCommandLine(const Config& config, std::string_view target, std::string_view virus_id,
                           bool from_dialog) {
  const ConfigRecord& r = config.Record;
  const auto flag = [&](std::size_t k) {
    const bool set = r.CleanSwitches[k - 1];
    return k == clean_switch::kPause ? !set : set;
  };
  CleanCall call;
  call.report_wanted = ReportWanted(flag(clean_switch::kReport), r.CleanReportFile.view());
  std::string& tail = call.tail;
  tail = std::string(target) + " " + std::string(virus_id);
  if (from_dialog) {
    for (std::size_t k = 1; k <= kCleanSwitchCount; ++k) {
      if (!flag(k)) continue;
      tail += Switch(kMsgCleanSwitchWords, k);
      if (k == clean_switch::kOverlays && !r.CleanOverlayExtensions.empty()) {
        tail += " " + r.CleanOverlayExtensions.str();
      } else if (k == clean_switch::kReport && call.report_wanted) {
        tail += " " + TempReportArgument(config);
      }
    }
  } else {
    // A queue run never scans memory and takes only the report and pause switches.
    tail += Switch(kMsgCleanSwitchWords, clean_switch::kNoMemory);
    if (call.report_wanted) {
      tail +=
          Switch(kMsgCleanSwitchWords, clean_switch::kReport) + " " + TempReportArgument(config);
    }
    if (flag(clean_switch::kPause)) tail += Switch(kMsgCleanSwitchWords, clean_switch::kPause);
  }
  return call;
}

}  // namespace korvane
