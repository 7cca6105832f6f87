#include "scan/scan_options_dialog.h"

namespace korvane {
namespace {

// Field numbers of the dialog.
constexpr int kDriveField = 1;
constexpr int kFirstSwitchField = 2;  // switch k is field k + 1
constexpr int kManyField = 8;         // "Scan Multiple floppies": local drives only
constexpr int kUnattendField = 9;     // "Scan network using error handler": network drives only
constexpr int kAutoCleanUpField = 18;
constexpr int kOverlaysField = 19;
constexpr int kReportField = 20;
constexpr int kDataFileField = 21;
constexpr int kPathField = 22;

constexpr OptionsLayout kLayout = {screen::kScanOptionsWindow, 296, 160, 352};

std::vector<OptionField> Fields() {
  std::vector<OptionField> fields(kPathField);
  fields[kDriveField - 1] = {OptionKind::kDrive};
  for (int f = kOverlaysField; f <= kDataFileField; ++f) fields[f - 1] = {OptionKind::kText, 40};
  fields[kPathField - 1] = {OptionKind::kPath, 64};
  return fields;
}

}  // namespace

void ScanOptionsDialog::Run(int x, int y) {
  const bool run_mode = x == kScanDialogRunX && y == kScanDialogRunY;
  Config& config = parts_.config;
  ConfigRecord& r = config.Record;
  OptionsDialog dialog(parts_, x, y, kLayout, Fields(), run_mode);
  for (std::size_t k = 1; k <= kScanSwitchCount; ++k) {
    dialog.flags[kFirstSwitchField + k - 1] = r.ScanSwitches[k - 1];
  }
  dialog.flags[kAutoCleanUpField] = r.AutoCleanUp;
  dialog.texts[kOverlaysField] = r.ScanOverlayExtensions.str();
  dialog.texts[kReportField] = r.ScanReportFile.str();
  dialog.texts[kDataFileField] = r.ScanVirusDataFile.str();
  dialog.texts[kPathField] = scan_.ScanPath.str();
  dialog.drive = config.ScanDrive;
  dialog.local = r.LocalDrives.view().find(config.ScanDrive) != std::string_view::npos;
  dialog.available = [&dialog](int field) {
    if (field == kManyField) return dialog.local;
    if (field == kUnattendField) return !dialog.local;
    return true;
  };
  dialog.store_path = [this](int, const std::string& path) { scan_.ScanPath = path; };

  const bool confirmed = dialog.Run();
  if (confirmed) {
    bool changed = dialog.drive != config.ScanDrive ||
                   dialog.flags[kAutoCleanUpField] != static_cast<bool>(r.AutoCleanUp) ||
                   dialog.texts[kOverlaysField] != r.ScanOverlayExtensions.view() ||
                   dialog.texts[kReportField] != r.ScanReportFile.view() ||
                   dialog.texts[kDataFileField] != r.ScanVirusDataFile.view();
    for (std::size_t k = 1; k <= kScanSwitchCount; ++k) {
      changed = changed ||
                dialog.flags[kFirstSwitchField + k - 1] != static_cast<bool>(r.ScanSwitches[k - 1]);
      r.ScanSwitches[k - 1] = static_cast<bool>(dialog.flags[kFirstSwitchField + k - 1]);
    }
    if (changed) config.ConfigChanged = true;
    r.AutoCleanUp = static_cast<bool>(dialog.flags[kAutoCleanUpField]);
    r.ScanOverlayExtensions = dialog.texts[kOverlaysField];
    r.ScanReportFile = dialog.texts[kReportField];
    r.ScanVirusDataFile = dialog.texts[kDataFileField];
    config.ScanDrive = dialog.drive;
  }
  if (confirmed && run_mode) {
    programs_.RunScanner(std::string{config.ScanDrive, ':'} + scan_.ScanPath.str());
  }
  parts_.keys.KeyCode = screen::kcNone;
}

}  // namespace korvane
