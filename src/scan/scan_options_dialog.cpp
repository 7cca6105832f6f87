#include "scan/scan_options_dialog.h"

#include <array>

#include "base/message_ids.h"

namespace korvane {
namespace {

using Reach = FieldReach;

constexpr MessageId Label(int item) {
  return {kMsgScanLabels, item};
}
constexpr int kLongZone = 160;  // the click zone of a text

// One row per field, in screen order: the drive, the sixteen scanner switches
// ("Scan Multiple floppies" for local drives only, the network error handler
// for network drives only), four settings, and the path. A new switch is a row
// here, its label and its switch word.
constexpr std::array<FieldRow, 22> kRows = {{
    DriveRow(Label(1)),
    FlagRow(Label(2), kScanSwitch<1>),
    FlagRow(Label(3), kScanSwitch<2>),
    FlagRow(Label(4), kScanSwitch<3>),
    FlagRow(Label(5), kScanSwitch<4>),
    FlagRow(Label(6), kScanSwitch<5>),
    FlagRow(Label(7), kScanSwitch<6>),
    FlagRow(Label(8), kScanSwitch<7>, Reach::kLocalDrive),
    FlagRow(Label(9), kScanSwitch<8>, Reach::kNetworkDrive),
    FlagRow(Label(10), kScanSwitch<9>),
    FlagRow(Label(11), kScanSwitch<10>),
    FlagRow(Label(12), kScanSwitch<11>),
    FlagRow(Label(13), kScanSwitch<12>),
    FlagRow(Label(14), kScanSwitch<13>),
    FlagRow(Label(15), kScanSwitch<14>),
    FlagRow(Label(16), kScanSwitch<15>),
    FlagRow(Label(17), kScanSwitch<16>),
    FlagRow(Label(18), kFlagValue<&ConfigRecord::AutoCleanUp>),
    TextRow<&ConfigRecord::ScanOverlayExtensions>(Label(19), kLongZone),
    TextRow<&ConfigRecord::ScanReportFile>(Label(20), kLongZone),
    TextRow<&ConfigRecord::ScanVirusDataFile>(Label(21), kLongZone),
    PathRow(Label(22), 64, kLongZone),
}};

constexpr OptionsLayout kLayout = {screen::kScanOptionsWindow, 296, 352};

}  // namespace

void ScanOptionsDialog::Run(OptionsMode mode) {
  const bool run_mode = mode == OptionsMode::kRun;
  Config& config = parts_.config;
  ConfigRecord& r = config.Record;
  OptionsDialog dialog(parts_, run_mode ? kScanDialogRunX : kScanDialogSetUpX,
                       run_mode ? kScanDialogRunY : kScanDialogSetUpY, kLayout, kRows, mode);
  dialog.path = scan_.ScanPath.str();
  dialog.drive = config.ScanDrive;
  dialog.local = r.LocalDrives.view().find(config.ScanDrive) != std::string_view::npos;
  dialog.store_path = [this](const std::string& path) { scan_.ScanPath = path; };

  const bool confirmed = dialog.Run();
  if (confirmed) {
    const bool drive_changed = dialog.drive != config.ScanDrive;
    if (dialog.StoreRows(r) || drive_changed) config.ConfigChanged = true;
    config.ScanDrive = dialog.drive;
  }
  if (confirmed && run_mode) {
    programs_.RunScanner(std::string{config.ScanDrive, ':'} + scan_.ScanPath.str());
  }
}

}  // namespace korvane
