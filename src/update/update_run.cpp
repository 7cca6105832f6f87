// One update run: the configuration file read (and converted), the catalogue
// imported, the configuration file written anew, with progress in the output area.

#include "screen/text/text_ops.h"
#include "update/update_text.h"
#include "update/update_utility.h"

namespace korvane::update {
namespace {

// The output area and the side panel of imported names.
constexpr int kOutX1 = 3, kOutY1 = 13, kOutX2 = 78, kOutY2 = 23;
constexpr int kPanelX1 = 60, kPanelY1 = 13, kPanelX2 = 79, kPanelY2 = 24;

}  // namespace

void UpdateUtility::RunUpdate() {
  screen.SetTextColours(14, 0);
  screen.Window(kOutX1, kOutY1, kOutX2, kOutY2);
  screen.ClrScr();
  panel_x_ = panel_y_ = 1;
  screen.SetCursorShape(screen.StartCursorShape);

  const std::string config_file = ConfigPath.str() + ConfigName.str();
  const std::string list_file = ListPath.str() + ListName.str();
  scratch_path_ = ConfigPath.str() + ChangeExtension(ConfigName.view(), "$$$");
  scratch_.emplace(machine_.dos());
  scratch_->Assign(scratch_path_);
  // One left by a run that was killed goes; whatever else is at the name (a
  // link to someone's file) is not written through.
  machine_.dos().Erase(scratch_path_);
  scratch_->RewriteNew();

  UpdateFailed = false;
  screen.Write("Reading In Korvane Configuration File . . .  ");
  switch (LoadConfiguration(machine_.dos(), config_file, conversion)) {
    case ConfigLoad::kMissing:
      ReportUpdateError("ERROR : Can't find " + config_file + "! Check file path.");
      break;
    case ConfigLoad::kCannotCorrect:
      ReportUpdateError("ERROR : Can't correct configuration file.");
      break;
    case ConfigLoad::kLoaded:
      screen.WriteLn("DONE");
      screen.WriteLn();
      break;
  }
  if (!UpdateFailed) {
    screen.Write("Reading In Virus List . . .  ");
    if (import.ImportVirusList(machine_.dos(), list_file, *scratch_, Filters, *this)) {
      screen.WriteLn("DONE");
      screen.WriteLn();
    } else {
      ReportUpdateError("ERROR : Can't find " + list_file + "! Check file path.");
    }
  }
  if (!UpdateFailed) {
    screen.Write("Writing New Virus List . . .  ");
    import.WriteNewVirusList(machine_.dos(), config_file, conversion.UpdateConfig,
                             conversion.OldCleanVirusName.view(), *scratch_, *this);
    screen.WriteLn("DONE");
    screen.WriteLn();
    screen.WriteLn("Virus List Successfully Updated!");
    screen.WriteLn();
  }
  scratch_->Close();
  scratch_->Erase();
  scratch_.reset();

  screen.SetCursorShape(pc::TextScreen::kHiddenCursor);
  screen.WholeScreenWindow();
  screen.SetTextColours(15, 0);
}

void UpdateUtility::ReportUpdateError(std::string_view message) {
  screen.WriteLn();
  screen.WriteLn(message);
  screen.Beep(1000, 750);
  screen.WriteLn();
  UpdateFailed = true;
}

void UpdateUtility::ShowCount(unsigned n) {
  const int x = screen.WhereX();
  const int y = screen.WhereY();
  screen.SetCursorShape(pc::TextScreen::kHiddenCursor);
  screen.Write(text::IntToText(static_cast<long>(n), 4));
  screen.Pause(10);
  screen.GotoXY(x, y);
  screen.SetCursorShape(screen.StartCursorShape);
}

void UpdateUtility::ShowImportedName(std::string_view name) {
  const std::uint8_t attr = screen.TextAttr();
  const int x = screen.WhereX();
  const int y = screen.WhereY();
  screen.Window(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
  screen.GotoXY(panel_x_, panel_y_);
  screen.SetTextColours(10, 0);
  screen.WriteLn(name.substr(0, 19));
  panel_x_ = screen.WhereX();
  panel_y_ = screen.WhereY();
  screen.Window(kOutX1, kOutY1, kOutX2, kOutY2);
  screen.GotoXY(x, y);
  screen.SetTextAttr(attr);
}

}  // namespace korvane::update
