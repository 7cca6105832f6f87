#pragma once
// The update utility: its screen with the main menu and the settings, the
// settings editor, and the update run that reads (and converts) the
// configuration file, imports the scanner's virus catalogue and rewrites the
// configuration file. Settings live only for the run of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text/dos_file.h"
#include "base/text/fixed_string.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "update/config_conversion.h"
#include "update/text_toolkit.h"
#include "update/update_steps.h"
#include "update/virus_import.h"

namespace korvane::update {

class UpdateUtility : private RunOutput {
 public:
  // `params`: the command line (the options "/QUICKCGA" and "/MONO").
  UpdateUtility(pc::Machine& machine, std::vector<std::string> params);
  UpdateUtility(const UpdateUtility&) = delete;
  UpdateUtility& operator=(const UpdateUtility&) = delete;

  // Starts, runs the menu and ends through the exit steps: 0, or 1 after the
  // run-time error report.
  int Run();

  // The settings. The folders are kept whole, however long (the screen shows
  // their first characters): a cut one would name another folder.
  std::string ConfigPath;  // always ends in "\"
  text::FixedString<12> ConfigName{"KORVANE.CFG"};
  std::string ListPath;  // always ends in "\"
  text::FixedString<12> ListName{"VIRLIST.TXT"};
  ImportSettings Filters;
  int UpdateMenuItem = 1;
  bool UpdateFailed = false;
  bool UpdateQuitRequested = false;

  TextToolkit screen;
  ConfigConversion conversion;
  VirusImport import;
  UpdateRun steps;
  pc::ExitChain ExitSteps;

  // The parts of a run, for the menu and for tests.
  void Startup();
  void StartUpdateUtility();
  void DrawUpdateScreen();
  // What the start found and left as it was (a copy a killed run left), in the
  // output area until the first run.
  void ShowStartNote();
  void MenuLoop();
  void EditSettings();
  void RunUpdate();

 private:
  // RunOutput: the run's output area.
  void Write(std::string_view text) override { screen.Write(text); }
  void WriteLn(std::string_view text) override { screen.WriteLn(text); }
  void ReportUpdateError(std::string_view message) override;
  void ShowCount(unsigned n) override;
  void ShowImportedName(std::string_view name) override;
  void Pause(unsigned ms) override { screen.Pause(ms); }
  // A moment for the host to take input (a break typed in a terminal).
  void BetweenBlocks() override { screen.Pause(1); }

  void WriteMenuItem(int item, bool highlighted);
  void WriteJoinLine(int row);
  void ExitReport();

  pc::Machine& machine_;
  std::vector<std::string> params_;
  // How the run ended: a run-time error's code and address.
  std::optional<pc::RunError> error_;
  std::string result_line_;  // the last run's success or error line
  std::string start_note_;   // a line from the start, empty when it had nothing to say
  // The screen and cursor as they were at start.
  std::vector<pc::TextCell> saved_screen_;
  int saved_column_ = 0;
  int saved_row_ = 0;
  // The side panel's own cursor during a run (inside its window, from 1).
  int panel_x_ = 1;
  int panel_y_ = 1;
};

}  // namespace korvane::update
