#pragma once
// The shell program: every module's state, the start-up steps in their fixed
// order, and the end of every run through the exit steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/config.h"
#include "core/config_settings.h"
#include "core/main_menu.h"
#include "core/set_up_menu.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "scan/capture.h"
#include "scan/clean_up_dialog.h"
#include "scan/output_view.h"
#include "scan/outside_programs.h"
#include "scan/scan_options_dialog.h"
#include "screen/buffer_place.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/logo.h"
#include "screen/mouse_unit.h"
#include "screen/screen_saver.h"
#include "screen/windows.h"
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
};

// The exit status of a run started with "/AUTO=" that saw an infected object, so
// that a timer's service fails; a failure report (1) says more and wins.
inline constexpr int kExitInfectedSeen = 4;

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
  // "/AUTO=" whose scans reported an infected object, so that a script or a timer
  // can tell them apart.
  int Run();

  pc::Machine& machine;
  pc::ExitChain ExitSteps;

  // Module states, in the order the modules start.
  CoreState core;
  BufferPlaceState buffer;
  screen::GraphicsScreen graphics;
  std::string SearchPath;  // the field utilities' copy of PATH
  Config config;
  VirusListState virus_list;
  ConfigSettings settings{config};
  screen::MouseUnit mouse{machine};
  screen::WindowStore windows{machine, graphics, buffer};
  screen::ScreenSaver saver{machine, graphics, mouse};
  screen::KeyReader keys{machine, graphics, mouse, windows, saver, settings};
  screen::Dialogs dialogs{machine, graphics, keys, settings};
  screen::Logo logo{machine, graphics};
  Capture capture{machine};
  GraphicsOutputView output_view{machine, graphics};
  ScanState scan;
  VirusBrowser virus_browser{machine, graphics, keys, windows, dialogs, config, virus_list};
  VirusInformation virus_information{
      machine, graphics,   keys,          dialogs,
      config,  virus_list, virus_browser, [this] { capture.RedrawOutput(); }};
  OutsidePrograms programs{
      machine, config, graphics, dialogs, capture, scan, virus_list.CleanVirusRecord};
  OptionsDialogParts options_parts{machine, graphics, windows,      keys,
                                   dialogs, config,   virus_browser};
  ScanOptionsDialog scan_options{options_parts, programs, scan};
  CleanUpOptionsDialog clean_up_options{options_parts, programs, scan, virus_list.CleanVirusRecord};
  MainMenu menu{*this};
  SetUpMenu set_up{machine, graphics, keys, windows, dialogs, config, SetUpEntriesOfShell()};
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
  // What the Set Up menu's entries run.
  SetUpEntries SetUpEntriesOfShell();

  std::string program_path_;
  std::vector<std::string> params_;
  ShellStart start_;
  bool failure_reported_ = false;  // the exit handler wrote a failure report
};

}  // namespace korvane
