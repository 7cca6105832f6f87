#include "scan/clean_up_dialog.h"

#include <algorithm>

#include "base/virus_file.h"
#include "scan/options_dialog.h"

namespace korvane {
namespace {

constexpr int kDriveField = 1;
constexpr int kFirstSwitchField = 2;  // switch k is field k + 1
constexpr int kManyField = 5;         // "Clean multiple floppies": local drives only
constexpr int kVirusField = 8;
constexpr int kOverlaysField = 9;
constexpr int kReportField = 10;
constexpr int kPathField = 11;

constexpr OptionsLayout kLayout = {screen::kCleanUpOptionsWindow, 216, 162, 272};

std::vector<OptionField> Fields() {
  std::vector<OptionField> fields(kPathField);
  fields[kDriveField - 1] = {OptionKind::kDrive};
  fields[kVirusField - 1] = {OptionKind::kVirus};
  fields[kOverlaysField - 1] = {OptionKind::kText, 40};
  fields[kReportField - 1] = {OptionKind::kText, 40};
  fields[kPathField - 1] = {OptionKind::kPath, 64};
  return fields;
}

}  // namespace

void CleanUpOptionsDialog::Run(int x, int y) {
  const bool run_mode = x == kCleanUpDialogRunX && y == kCleanUpDialogRunY;
  Config& config = parts_.config;
  ConfigRecord& r = config.Record;
  OptionsDialog dialog(parts_, x, y, kLayout, Fields(), run_mode);
  for (std::size_t k = 1; k <= kCleanSwitchCount; ++k) {
    dialog.flags[kFirstSwitchField + k - 1] = r.CleanSwitches[k - 1];
  }
  dialog.texts[kOverlaysField] = r.CleanOverlayExtensions.str();
  dialog.texts[kReportField] = r.CleanReportFile.str();
  dialog.texts[kPathField] = scan_.CleanPath.str();
  // A number outside the list (a shortened list, a hand-made file) is brought
  // into it, so that drawing the field never reads past the file's end.
  dialog.virus = static_cast<std::uint16_t>(
      std::clamp<int>(r.CleanVirusNumber, 1, std::max<int>(config.VirusCount, 1)));
  dialog.drive = config.ScanDrive;
  dialog.local = r.LocalDrives.view().find(config.ScanDrive) != std::string_view::npos;
  dialog.available = [&dialog](int field) { return field != kManyField || dialog.local; };
  dialog.store_path = [this](int, const std::string& path) { scan_.CleanPath = path; };

  const bool confirmed = dialog.Run();
  if (confirmed) {
    bool changed = dialog.drive != config.ScanDrive || dialog.virus != r.CleanVirusNumber ||
                   dialog.texts[kOverlaysField] != r.CleanOverlayExtensions.view() ||
                   dialog.texts[kReportField] != r.CleanReportFile.view();
    for (std::size_t k = 1; k <= kCleanSwitchCount; ++k) {
      const bool flag = dialog.flags[kFirstSwitchField + k - 1];
      changed = changed || flag != static_cast<bool>(r.CleanSwitches[k - 1]);
      r.CleanSwitches[k - 1] = flag;
    }
    if (changed) config.ConfigChanged = true;
    r.CleanOverlayExtensions = dialog.texts[kOverlaysField];
    r.CleanReportFile = dialog.texts[kReportField];
    config.ScanDrive = dialog.drive;
    if (dialog.virus != r.CleanVirusNumber && dialog.virus <= config.VirusCount) {
      config.OpenConfigFile();
      ReadVirusRecord(config.File(), dialog.virus, clean_virus_);
      config.CloseConfigFile();
      r.CleanVirusNumber = dialog.virus;
    }
    parts_.dialogs.ShowStatus(clean_virus_.VirusId.view());
  }
  if (confirmed && run_mode) {
    programs_.RunDisinfector(std::string{config.ScanDrive, ':'} + scan_.CleanPath.str(),
                             clean_virus_.VirusId.view(), true);
  }
  parts_.keys.KeyCode = screen::kcNone;
}

}  // namespace korvane
