#include "scan/scan_options_dialog.h"

#include <array>

#include "base/message_ids.h"

namespace korvane {
namespace {

using Reach = OptionReach;

// One row per field, in screen order: the drive, the sixteen scanner switches
// ("Scan Multiple floppies" for local drives only, the network error handler
// for network drives only), four settings, and the path. A new switch is a row
// here and its switch word.
constexpr std::array<OptionRow, 22> kRows = {{
    {OptionKind::kDrive},
    FlagRow(&ScanSwitch<1>),
    FlagRow(&ScanSwitch<2>),
    FlagRow(&ScanSwitch<3>),
    FlagRow(&ScanSwitch<4>),
    FlagRow(&ScanSwitch<5>),
    FlagRow(&ScanSwitch<6>),
    FlagRow(&ScanSwitch<7>, Reach::kLocalDrive),
    FlagRow(&ScanSwitch<8>, Reach::kNetworkDrive),
    FlagRow(&ScanSwitch<9>),
    FlagRow(&ScanSwitch<10>),
    FlagRow(&ScanSwitch<11>),
    FlagRow(&ScanSwitch<12>),
    FlagRow(&ScanSwitch<13>),
    FlagRow(&ScanSwitch<14>),
    FlagRow(&ScanSwitch<15>),
    FlagRow(&ScanSwitch<16>),
    FlagRow([](ConfigRecord& r) -> text::Flag& { return r.AutoCleanUp; }),
    TextRow<&ConfigRecord::ScanOverlayExtensions>(),
    TextRow<&ConfigRecord::ScanReportFile>(),
    TextRow<&ConfigRecord::ScanVirusDataFile>(),
    {OptionKind::kPath, 64},
}};

constexpr OptionsLayout kLayout = {screen::kScanOptionsWindow, kMsgScanLabels, 296, 160, 352};

}  // namespace

void ScanOptionsDialog::Run(OptionsMode mode) {
  const bool run_mode = mode == OptionsMode::kRun;
  Config& config = parts_.config;
  ConfigRecord& r = config.Record;
  OptionsDialog dialog(parts_, run_mode ? kScanDialogRunX : kScanDialogSetUpX,
                       run_mode ? kScanDialogRunY : kScanDialogSetUpY, kLayout, kRows, mode);
  dialog.texts[kRows.size()] = scan_.ScanPath.str();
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
