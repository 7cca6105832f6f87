#include "core/shell.h"

#include <new>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "core/command_line.h"
#include "core/dos_shell.h"
#include "core/master_value.h"
#include "core/unattended_scan.h"
#include "pc/cp437.h"
#include "scan/program_setup_dialog.h"

namespace korvane {

Shell::Shell(pc::Machine& m, std::string program_path, std::vector<std::string> params,
             ShellStart start)
    : machine(m),
      config(m),
      program_path_(std::move(program_path)),
      params_(std::move(params)),
      start_(start) {}

Shell::~Shell() {
  machine.SetScreenTextSource({});
}

SetUpEntries Shell::SetUpEntriesOfShell() {
  // The option dialogs in their set-up places; the virus list as its editor,
  // starting on record 1.
  return {
      [this] {
        ProgramSetupDialog(machine, toolkit.graphics, toolkit.keys, toolkit.windows,
                           toolkit.dialogs, config, SearchPath)
            .Run();
      },
      [this] { scan_options.Run(OptionsMode::kSetUp); },
      [this] { clean_up_options.Run(OptionsMode::kSetUp); },
      [this] {
        std::uint16_t first = 1;
        virus_browser.EditVirusList(first);
      },
      [this] { config.SaveConfig(true); },
  };
}

MainMenuActions Shell::MainMenuActionsOfShell() {
  return {
      [this] { scan_options.Run(OptionsMode::kRun); },
      [this] { clean_up_options.Run(OptionsMode::kRun); },
      [this] { virus_information.ShowVirusInformation(); },
      [this] { set_up.Run(); },
      [this] {
        DosShell({machine, toolkit, config.CommandInterpreter, scan, capture,
                  virus_list.CleanVirusRecord});
      },
  };
}

int Shell::Run() {
  try {
    Startup();
  } catch (const pc::RunError& e) {
    termination = {e.code, e};
  } catch (const pc::Halt& h) {
    termination.ExitCode = h.exit_code;
  } catch (const pc::CloseRequest&) {
    // The host asked the program to end: a normal end.
  } catch (const std::bad_alloc&) {
    try {
      pc::RaiseRunError(203);  // heap overflow
    } catch (const pc::RunError& e) {
      termination = {e.code, e};
    }
  }
  ExitSteps.Run();
  // A scan's result stays readable where the screen goes away at the end; an
  // unattended run has handed every line on as it came.
  machine.KeepAfterEnd(capture.ScreenText());
  capture.FinishWholeLines();
  const bool unattended = !core.AutoDrives.empty();
  if (failure_reported_) return 1;
  if (unattended && start_.Headless) kept_findings_.Keep();
  if (!unattended) return 0;
  if (capture.InfectedSeen()) return kExitInfectedSeen;
  if (scan.ScannerFailed) return kExitScanIncomplete;
  return scan.SignaturesOld ? kExitSignaturesOld : 0;
}

void Shell::Startup() {
  // 1. The run time and the text and graphics libraries are ready with the machine.
  // 2. The core start-up: exit handler, signature, command line and checks.
  CoreStartup();
  // 3. to 5. and 7. The screen toolkit: fonts and the graphics driver, the
  // mouse, the field utilities without zones, the dialogs. None needs an exit
  // step of its own.
  toolkit.Start(core.MouseDisabled);
  // 5. The search path, read once.
  SearchPath = machine.dos().GetEnv("PATH");
  // 6. Output capture: what the outside programs print goes to the output
  // window, and screen readers read the window's lines.
  PushExitStep("capture", [this] { capture.RestoreConsole(); });
  capture.SetView(&output_view);
  machine.SetScreenTextSource([this] { return capture.ScreenText(); });
  // 8. The configuration file and KORVANE.VLT; saving from a menu shows its progress.
  config.SetSaveStatusDisplay([this] { ShowSaveStatus(); });
  config.CreateForHome = start_.DataHome;
  // What a killed backup of the virus list left.
  if (std::string note = machine.dos().RemoveStagedLeftovers(virus_list.BackupPath);
      !note.empty()) {
    config.StartNotes.push_back(std::move(note));
  }
  config.LoadConfig(program_path_, SearchPath, virus_list.CleanVirusRecord);
  // What an unattended run left to clean, told under the start-up lines when it
  // cannot be trusted.
  if (core.AutoDrives.empty()) kept_findings_.Load(config.StartNotes);
  // An unattended run leaves every line of output, whole, for the log of whoever
  // started it (the window keeps only the last rows, each cut at its width).
  if (!core.AutoDrives.empty()) {
    capture.KeepWholeLines(
        [this](std::string_view line) { machine.ReportUnattendedLine(pc::Cp437ToUtf8(line)); });
  }
  // 9. The start-up screen, 10. the menu's hot keys.
  menu.StartupScreen();
  menu.TakeHotKeys();
  // 11. The unattended scan of core.AutoDrives; else what such a run left to clean.
  if (!core.AutoDrives.empty()) {
    UnattendedScan(machine, toolkit, config.Record, programs, core.AutoDrives, core.AutoQuit);
  } else {
    kept_findings_.Offer();
  }
  // 12. The main menu.
  menu.Run();
}

void Shell::ShowSaveStatus() {
  screen::Dialogs& dialogs = toolkit.dialogs;
  dialogs.ClearPanel();
  dialogs.ShowPanelLine(2, GetMessage(kMsgPanelWriting));
  dialogs.ShowPanelLine(3, GetMessage(kMsgPanelConfiguration));
  dialogs.ShowPanelLine(4, GetMessage(kMsgPanelFile));
  toolkit.graphics.ShowPanelIcon(machine, screen::kDiskettePicture);
}

void Shell::CoreStartup() {
  PushExitStep("exit handler", [this] { ExitHandler(); });
  // The whole program is in memory: there is no overlay code to open (bit 1).
  const std::string_view signature = MessageSignature();
  std::copy(signature.begin(), signature.end(), config.ExpectedSignature.begin());
  // The exit handler returns to this mode. Ctrl-Break needs no switching off:
  // the text output here takes no action on it.
  core.StartTextMode = machine.video().BiosMode();
  virus_list.BackupPath = machine.dos().FullPath("KORVANE.VLT");
  core.MasterValue = ParseMasterValue(machine.dos().GetEnv(kMasterVariable));
  EnvironmentChecks();
  if (core.StartupFailures != 0) throw pc::Halt{0};
}

void Shell::EnvironmentChecks() {
  const pc::GraphDriver driver = machine.video().graph().DetectGraph();
  const CommandLine cl = ReadCommandLine(params_);
  core.AutoDrives = cl.AutoDrives;
  core.AutoQuit = cl.AutoQuit;
  core.MouseDisabled = cl.MouseDisabled;
  if (!cl.SkipMachineChecks) {
    const bool ega = driver == pc::kEgaDriver || driver == pc::kEga64Driver ||
                     driver == pc::kEgaMonoDriver || driver == pc::kVgaDriver;
    if (!ega) core.StartupFailures |= startup_failure::kAdapter;
    const pc::Dos& dos = machine.dos();
    if (dos.VersionMajor() * 100 + dos.VersionMinor() < 210) {
      core.StartupFailures |= startup_failure::kDosVersion;
    }
  }
  if (cl.ChosenPlace) {
    toolkit.buffer.Place = *cl.ChosenPlace;
    if (toolkit.buffer.Place == BufferPlace::kExpandedMemory) {
      InitExpandedMemory(machine, toolkit.buffer);
      // Forced expanded memory that is not there: choose as if nothing was forced.
      if (!toolkit.buffer.ExpandedReady) ChooseBufferPlace(machine, toolkit.buffer);
    } else if (toolkit.buffer.Place == BufferPlace::kVideoMemory && EgaMemoryCode(machine) <= 1) {
      // Forced display memory on an adapter without room beyond its pages: likewise.
      ChooseBufferPlace(machine, toolkit.buffer);
    }
  } else {
    ChooseBufferPlace(machine, toolkit.buffer);
  }
  if (toolkit.buffer.Place == BufferPlace::kSwapFile) {
    // Chained before the file exists, so that no end leaves it behind.
    PushExitStep("swap file", [this] { RemoveSwapFile(machine, toolkit.buffer); });
    CreateSwapFile(machine, toolkit.buffer);
  } else if (toolkit.buffer.Place == BufferPlace::kNone) {
    core.StartupFailures |= startup_failure::kVideoBuffer;
  }
}

void Shell::ExitHandler() {
  // Back to the text mode of start-up, on a cleared screen.
  machine.video().SetBiosMode(core.StartTextMode);
  std::string report;
  const auto line = [&report](std::string_view text = {}) {
    report.append(text);
    report += "\r\n";
  };
  if (core.StartupFailures != 0 || termination.ExitCode == 255) {
    if (termination.ExitCode == 255) core.StartupFailures |= startup_failure::kObsoleteConfig;
    line(GetMessage(kMsgCannotRun));
    line();
    using namespace startup_failure;
    const std::uint8_t bits = core.StartupFailures;
    if (bits & kOverlay) line(shell_texts::kNoOverlay);
    if (bits & kAdapter) {
      line(ReplaceFirst("*", shell_texts::kEditionName, GetMessage(kMsgAdapterRequired)));
    }
    if (bits & kDosVersion) line(GetMessage(kMsgDosVersionRequired));
    if (bits & kVideoBuffer) line(GetMessage(kMsgNoBufferMemory));
    if (bits & kObsoleteConfig) line(GetMessage(kMsgObsoleteConfig));
    failure_reported_ = true;
  } else if (termination.ExitCode != 0 && termination.Error) {
    const pc::RunError& e = *termination.Error;
    line(GetMessage(kMsgRunTimeError));
    line();
    line(GetMessage(kMsgErrorAddress) + " " + HexWord(e.segment) + ":" + HexWord(e.offset));
    line(GetMessage(kMsgErrorCode) + " " + std::to_string(termination.ExitCode));
    line(GetMessage(kMsgErrorDescription) + " " + ErrorText(e.code));
    failure_reported_ = true;
  }
  if (failure_reported_) machine.ExitReport(report);
  ReleaseExpandedMemory(machine, toolkit.buffer);
  // The run time's own steps print nothing more.
  termination = Termination{};
}

void Shell::PushExitStep(std::string name, std::function<void()> step) {
  ExitSteps.Push(std::move(name), [this, step = std::move(step)] {
    try {
      step();
    } catch (const pc::RunError& e) {
      if (termination.ExitCode == 0) termination = {e.code, e};
    }
  });
}

}  // namespace korvane
