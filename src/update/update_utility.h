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
#include "update/virus_import.h"

namespace korvane::update {

class UpdateUtility : private ImportProgress {
 public:
  // `params`: the command line (the options "/QUICKCGA" and "/MONO").
  UpdateUtility(pc::Machine& machine, std::vector<std::string> params);
  UpdateUtility(const UpdateUtility&) = delete;
  UpdateUtility& operator=(const UpdateUtility&) = delete;

  // Starts, runs the menu and ends through the exit steps; always 0.
  int Run();

  // The settings.
  text::FixedString<80> ConfigPath;  // always ends in "\"
  text::FixedString<12> ConfigName{"KORVANE.CFG"};
  text::FixedString<80> ListPath;  // always ends in "\"
  text::FixedString<12> ListName{"VIRLIST.TXT"};
  ImportSettings Filters;
  int UpdateMenuItem = 1;
  bool UpdateFailed = false;
  bool UpdateQuitRequested = false;

  TextToolkit screen;
  ConfigConversion conversion;
  VirusImport import;
  pc::ExitChain ExitSteps;

  // The parts of a run, for the menu and for tests.
  void Startup();
  void StartUpdateUtility();
  void DrawUpdateScreen();
  void MenuLoop();
  void EditSettings();
  void RunUpdate();

 private:
  // ImportProgress: the run's output.
  void ShowCount(unsigned n) override;
  void ShowImportedName(std::string_view name) override;
  void Pause(unsigned ms) override { screen.Pause(ms); }

  void ReportUpdateError(std::string_view message);
  void WriteMenuItem(int item, bool highlighted);
  void WriteJoinLine(int row);
  void ExitReport();

  pc::Machine& machine_;
  std::vector<std::string> params_;
  std::string search_path_;
  // How the run ended: a run-time error's code and address.
  std::optional<pc::RunError> error_;
  std::string result_line_;  // the last run's success or error line
  // The screen and cursor as they were at start.
  std::vector<pc::TextCell> saved_screen_;
  int saved_column_ = 0;
  int saved_row_ = 0;
  // The side panel's own cursor during a run (inside its window, from 1).
  int panel_x_ = 1;
  int panel_y_ = 1;
  // The scratch file of a run, kept open from its start to its end.
  std::optional<text::DosFile> scratch_;
  std::string scratch_path_;
};

}  // namespace korvane::update
