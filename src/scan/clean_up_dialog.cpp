#include "scan/clean_up_dialog.h"

#include <algorithm>
#include <array>

#include "base/message_ids.h"
#include "base/virus_file.h"
#include "scan/options_dialog.h"

namespace korvane {
namespace {

constexpr MessageId Label(int item) {
  return {kMsgCleanUpLabels, item};
}
constexpr int kLongZone = 162;  // the click zone of a text or the virus

// One row per field, in screen order: the drive, the six disinfector switches
// ("Clean multiple floppies" for local drives only), the virus, two settings
// and the path. A new switch is a row here, its label and its switch word.
constexpr std::array<FieldRow, 11> kRows = {{
    DriveRow(Label(1)),
    FlagRow(Label(2), kCleanSwitch<1>),
    FlagRow(Label(3), kCleanSwitch<2>),
    FlagRow(Label(4), kCleanSwitch<3>),
    FlagRow(Label(5), kCleanSwitch<4>, FieldReach::kLocalDrive),
    FlagRow(Label(6), kCleanSwitch<5>),
    FlagRow(Label(7), kCleanSwitch<6>),
    ListRow(Label(8), kLongZone),
    TextRow<&ConfigRecord::CleanOverlayExtensions>(Label(9), kLongZone),
    TextRow<&ConfigRecord::CleanReportFile>(Label(10), kLongZone),
    PathRow(Label(11), 64, kLongZone),
}};

constexpr OptionsLayout kLayout = {screen::kCleanUpOptionsWindow, 216, 272};

}  // namespace

void CleanUpOptionsDialog::Run(OptionsMode mode) {
  const bool run_mode = mode == OptionsMode::kRun;
  Config& config = parts_.config;
  ConfigRecord& r = config.Record;
  OptionsDialog dialog(parts_, run_mode ? kCleanUpDialogRunX : kCleanUpDialogSetUpX,
                       run_mode ? kCleanUpDialogRunY : kCleanUpDialogSetUpY, kLayout, kRows, mode);
  dialog.path = scan_.CleanPath.str();
  // A number outside the list (a shortened list, a hand-made file) is brought
  // into it, so that drawing the field never reads past the file's end.
  dialog.virus = static_cast<std::uint16_t>(
      std::clamp<int>(r.CleanVirusNumber, 1, std::max<int>(config.VirusCount, 1)));
  dialog.drive = config.ScanDrive;
  dialog.local = r.LocalDrives.view().find(config.ScanDrive) != std::string_view::npos;
  dialog.store_path = [this](const std::string& path) { scan_.CleanPath = path; };

  const bool confirmed = dialog.Run();
  if (confirmed) {
    const bool own_changed = dialog.drive != config.ScanDrive || dialog.virus != r.CleanVirusNumber;
    if (dialog.StoreRows(r) || own_changed) config.ConfigChanged = true;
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
}

}  // namespace korvane
