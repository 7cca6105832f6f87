#pragma once
// The shell program and its composition root: it builds every part once, hands
// each menu, dialog and action only the parts it needs, runs the start-up steps
// in their fixed order, and ends every run through the exit steps. Nothing
// below the shell sees the shell itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/config.h"
#include "core/config_settings.h"
#include "core/kept_findings.h"
#include "core/main_menu.h"
#include "core/set_up_menu.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "scan/capture.h"
#include "scan/clean_up_dialog.h"
#include "scan/output_view.h"
#include "scan/outside_programs.h"
#include "scan/scan_options_dialog.h"
#include "screen/toolkit.h"
#include "viruslist/virus_browser.h"
#include "viruslist/virus_information.h"
#include "viruslist/virus_storage.h"

namespace korvane {

// Bits of StartupFailures, reported in this order.
namespace startup_failure {
inline constexpr std::uint8_t kOverlay = 1;
inline constexpr std::uint8_t kAdapter = 2;
inline constexpr std::uint8_t kDosVersion = 4;
inline constexpr std::uint8_t kVideoBuffer = 8;
inline constexpr std::uint8_t kObsoleteConfig = 32;
}  // namespace startup_failure

// The core module's state.
struct CoreState {
  std::uint8_t StartupFailures = 0;
  std::string AutoDrives;
  bool AutoQuit = false;
  bool MouseDisabled = false;
  std::uint8_t StartTextMode = 0x03;  // the video mode in force at start-up
  // Opens the options lock whatever the password; none when switched off.
  std::optional<std::uint16_t> MasterValue;
};

// What the shell is handed at start-up besides its command line.
struct ShellStart {
  // It works in the user's data folder (drive C:) with the home folder as drive A:;
  // a configuration file it creates gets the settings such a home needs.
  bool DataHome = false;
  // The user's data folder (a host path; empty: none), where a run started with
  // "/AUTO=" that nobody watches keeps the Clean Up queue it leaves, and where every
  // other start looks for one to offer.
  std::string DataFolder;
  // Nobody watches the screen (headless): nobody answers the Clean Up question.
  bool Headless = false;
};

// The exit status of a run started with "/AUTO=" that saw an infected object, so
// that a timer's service fails; a failure report (1) says more and wins.
inline constexpr int kExitInfectedSeen = 4;
// The exit status of a run started with "/AUTO=" whose scanner could not be found
// or started, or ended with an error status, and that saw nothing infected: a
// scan that did not run whole must not pass for a clean one.
inline constexpr int kExitScanIncomplete = 5;
// The exit status of a run started with "/AUTO=" whose scans ran whole and saw
// nothing infected, but whose scanner's signatures are over seven days old: a timer's
// service fails, so that the out-of-date signatures are seen.
inline constexpr int kExitSignaturesOld = 6;

// How the run ended, as the exit handler sees it.
struct Termination {
  int ExitCode = 0;                   // 0; 255 for a refused configuration; a run-time error's code
  std::optional<pc::RunError> Error;  // set for a run-time error: its address
};

class Shell {
 public:
  // `program_path` is the shell's own program file; `params` its command line.
  Shell(pc::Machine& machine, std::string program_path, std::vector<std::string> params,
        ShellStart start = {});
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Starts, runs and ends the program; every end, normal or not, goes through the
  // exit steps. The exit code is 0 for a normal end, 1 after a failure report or
  // the run-time error screen, and kExitInfectedSeen after a run started with
  // "/AUTO=" whose scans reported an infected object, kExitScanIncomplete after
  // one whose scanner failed and that saw nothing infected, so that a script or a
  // timer can tell them apart.
  int Run();
  // The machine keeps no view of a shell that is gone.
  ~Shell();

  pc::Machine& machine;
  pc::ExitChain ExitSteps;

  // The parts, each built once on the parts above it (the order of the members
  // is the order of the wiring).
  CoreState core;
  std::string SearchPath;  // the field utilities' copy of PATH
  Config config;
  VirusListState virus_list;
  ConfigSettings settings{config};
  screen::Toolkit toolkit{machine, settings};
  Capture capture{machine};
  GraphicsOutputView output_view{machine, toolkit.graphics};
  ScanState scan;
  VirusBrowser virus_browser{machine,         toolkit.graphics, toolkit.keys, toolkit.windows,
                             toolkit.dialogs, config,           virus_list};
  VirusInformation virus_information{
      machine, toolkit.graphics, toolkit.keys,  toolkit.dialogs,
      config,  virus_list,       virus_browser, [this] { capture.RedrawOutput(); }};
  OutsidePrograms programs{machine, config, toolkit.graphics,           toolkit.dialogs,
                           capture, scan,   virus_list.CleanVirusRecord};
  OptionsDialogParts options_parts{machine,         toolkit.graphics, toolkit.windows, toolkit.keys,
                                   toolkit.dialogs, config,           virus_browser};
  ScanOptionsDialog scan_options{options_parts, programs, scan};
  CleanUpOptionsDialog clean_up_options{options_parts, programs, scan, virus_list.CleanVirusRecord};
  SetUpMenu set_up{machine,         toolkit.graphics, toolkit.keys,
                   toolkit.windows, toolkit.dialogs,  SetUpEntriesOfShell()};
  MainMenu menu{MainMenuParts{machine, toolkit, config, virus_list.CleanVirusRecord, capture,
                              output_view, programs, scan, core.AutoDrives, core.MasterValue},
                MainMenuActionsOfShell()};
  Termination termination;

 private:
  void Startup();
  void CoreStartup();
  void EnvironmentChecks();
  void ExitHandler();
  // The panel while the configuration is written.
  void ShowSaveStatus();
  // Chains an exit step; a run-time error inside it is reported like any other.
  void PushExitStep(std::string name, std::function<void()> step);
  // What the Set Up menu's entries and the main menu's items run.
  SetUpEntries SetUpEntriesOfShell();
  MainMenuActions MainMenuActionsOfShell();

  std::string program_path_;
  std::vector<std::string> params_;
  ShellStart start_;
  bool failure_reported_ = false;  // the exit handler wrote a failure report
  KeptFindings kept_findings_{{machine, toolkit.dialogs, capture, programs, scan},
                              start_.DataFolder};
};

}  // namespace korvane
