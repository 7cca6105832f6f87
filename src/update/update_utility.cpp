#include "update/update_utility.h"

#include <new>

#include "base/text/file_ops.h"
#include "base/text/text_ops.h"
#include "pc/cp437.h"
#include "update/update_text.h"

namespace korvane::update {

UpdateUtility::UpdateUtility(pc::Machine& machine, std::vector<std::string> params)
    : screen(machine),
      steps(machine.dos(), conversion, import),
      machine_(machine),
      params_(std::move(params)) {}

int UpdateUtility::Run() {
  try {
    Startup();
    StartUpdateUtility();
    DrawUpdateScreen();
    ShowStartNote();
    MenuLoop();
  } catch (const pc::RunError& e) {
    error_ = e;
  } catch (const pc::Halt&) {
    // The break chord: a normal end.
  } catch (const pc::CloseRequest&) {
    // The host asked the program to end: a normal end.
  } catch (const std::bad_alloc&) {
    try {
      pc::RaiseRunError(203);  // heap overflow
    } catch (const pc::RunError& e) {
      error_ = e;
    }
  }
  ExitSteps.Run();
  // The run's outcome stays readable where the screen goes away at the end.
  if (!result_line_.empty()) machine_.KeepAfterEnd({pc::Cp437ToUtf8(result_line_)});
  // A script must be able to tell the error report from a normal end.
  return error_ ? 1 : 0;
}

void UpdateUtility::Startup() {
  pc::Video& video = machine_.video();
  const pc::Adapter adapter = machine_.profile().adapter;
  // 1. The break chord is watched at every wait of the program; at the end the
  // speaker is silenced (the text mode is set back by the exit report).
  ExitSteps.Push("break chord", [this] { machine_.speaker().NoSound(); });
  // 2. The adapter: monochrome ones work in mode 7.
  const bool mono_adapter = adapter == pc::Adapter::kMda || adapter == pc::Adapter::kHercules ||
                            adapter == pc::Adapter::kEgaMono;
  const std::uint8_t start_mode = mono_adapter ? pc::Video::kModeTextMono : video.BiosMode();
  screen.SnowCheck = adapter == pc::Adapter::kCga;
  // 3. Cursor shapes.
  std::uint16_t start_shape = video.text().CursorShape();
  if (mono_adapter && (start_shape & 0xFF) < 12) start_shape = 0x0B0C;
  screen.StartCursorShape = start_shape;
  const bool mode7 = start_mode == pc::Video::kModeTextMono;
  screen.NormalCursorShape = mode7 ? 0x0B0C : 0x0607;
  screen.BlockCursorShape = mode7 ? 0x000D : 0x0007;
  // 4. The screen as it was.
  saved_screen_ = screen.SaveCells(1, 1, pc::TextScreen::kRows, pc::TextScreen::kColumns);
  saved_column_ = video.text().CursorColumn();
  saved_row_ = video.text().CursorRow();
  // 5. Options: "/" and up to 9 characters, upper case; the last one counts.
  std::string last_option;
  for (const std::string& p : params_) {
    if (p.empty() || p[0] != '/') continue;
    last_option = text::UpperCase(p.substr(1, 9));
    if (last_option == "QUICKCGA") {
      screen.SnowCheck = false;
      video.SetBiosMode(pc::Video::kModeTextColour);
    }
  }
  // 6. Grey shades or colour.
  const std::uint8_t mode_now = video.BiosMode();
  screen.MonoScreen = mono_adapter || mode_now == 0 || mode_now == pc::Video::kModeTextGrey ||
                      mode_now == pc::Video::kModeTextMono || last_option == "MONO";
  video.SetBiosMode(screen.MonoScreen ? pc::Video::kModeTextGrey : pc::Video::kModeTextColour);
  // 7. The exit report.
  ExitSteps.Push("exit report", [this] { ExitReport(); });
}

void UpdateUtility::ExitReport() {
  // The colour mode comes first, so that the report stays on the screen.
  machine_.video().SetBiosMode(pc::Video::kModeTextColour);
  screen.WholeScreenWindow();
  screen.SetTextAttr(0x07);
  screen.ClrScr();
  screen.SetCursorShape(screen.StartCursorShape);
  if (error_) {
    // Through the console, so a host whose screen goes away keeps it.
    machine_.ExitReport(RunErrorReport(*error_, "\r\n"));
  } else {
    screen.RestoreCells(1, 1, pc::TextScreen::kRows, pc::TextScreen::kColumns, saved_screen_);
    machine_.video().text().SetCursor(saved_column_, saved_row_);
  }
  saved_screen_.clear();
  // A scratch file a run left open (the break chord ended it) goes too.
  steps.DropScratch();
}

void UpdateUtility::StartUpdateUtility() {
  ConfigPath = FolderOfFile(machine_.dos(), ConfigName.view());
  ListPath = FolderOfFile(machine_.dos(), ListName.view());
  // What a run that was killed left: its scratch file and an unfinished copy of
  // the configuration file.
  machine_.dos().Erase(ConfigPath + ChangeExtension(ConfigName.view(), "$$$"));
  start_note_ = machine_.dos().RemoveStagedLeftovers(ConfigPath + ConfigName.str());
}

}  // namespace korvane::update
