// Dialogs built from field rows: a row brings its label and its reach wherever
// it stands, and each dialog draws the labels of its rows on their lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "base/message_ids.h"
#include "scan/options_dialog.h"
#include "scan/program_setup_dialog.h"
#include "support/shell_fixture.h"

namespace korvane {
namespace {

struct DialogRun : test::ShellFixture {
  explicit DialogRun(const std::string& script) : ShellFixture(script) {
    shell->config.LoadConfig("korvane", "", shell->virus_list.CleanVirusRecord);
  }
  // Whether a text starting with `start` was drawn at (x, y), in any style
  // (one digit).
  bool DrawnAt(int x, int y, const std::string& start) const {
    const std::string place = std::to_string(x) + " " + std::to_string(y) + " ";
    return std::any_of(host.placed.begin(), host.placed.end(), [&](const std::string& line) {
      return line.starts_with(place) && line.substr(place.size() + 2).starts_with(start);
    });
  }
};

TEST(FieldRows, ARowKeepsItsLabelAndItsReachWhereverItStands) {
  // The path first, the drive third, the labels out of their section's order.
  // Set-up mode starts on the first flag; Down passes over the drive, Up stops
  // short of the path; so the first flag ends as it was, the second YES.
  constexpr std::array<FieldRow, 4> kRows = {{
      PathRow({kMsgScanLabels, 22}, 64, 160),
      FlagRow({kMsgScanLabels, 3}, kScanSwitch<2>),
      DriveRow({kMsgScanLabels, 1}),
      FlagRow({kMsgScanLabels, 2}, kScanSwitch<1>),
  }};
  DialogRun run("key Enter\nkey Down\nkey Enter\nkey Up\nkey Up\nkey Enter\nkey F10\n");
  OptionsDialog dialog(run.shell->options_parts, 80, 12, {screen::kScanOptionsWindow, 296, 352},
                       kRows, OptionsMode::kSetUp);
  dialog.path = "\\GAMES";
  ASSERT_TRUE(dialog.Run());
  ConfigRecord& r = run.shell->config.Record;
  EXPECT_TRUE(dialog.StoreRows(r));
  EXPECT_FALSE(r.ScanSwitches[1]);
  EXPECT_TRUE(r.ScanSwitches[0]);
  EXPECT_TRUE(run.DrawnAt(88, 16, "File path to scan................ : \\GAMES"));
  EXPECT_TRUE(run.DrawnAt(88, 24, "Overwrite & delete infected files :"));
  EXPECT_TRUE(run.DrawnAt(88, 32, "Disk Drive"));
  EXPECT_TRUE(run.DrawnAt(88, 40, "Skip inside scan of LZEXE files.. :"));
}

TEST(FieldRows, EachDialogDrawsTheLabelOfEveryRowOnItsLine) {
  // The window frames draw no labels: each dialog draws them from its rows
  // (the drive, the path and the colour setting dimmed, a value behind some).
  struct Case {
    const char* name;
    int section, count, label_x, first_y;
    std::function<void(Shell&)> open;
  };
  const Case cases[] = {
      {"scan options", kMsgScanLabels, 22, 88, 16,
       [](Shell& s) { s.scan_options.Run(OptionsMode::kSetUp); }},
      {"clean up options", kMsgCleanUpLabels, 11, 112, 44,
       [](Shell& s) { s.clean_up_options.Run(OptionsMode::kSetUp); }},
      {"program set-up", kMsgProgramLabels, 11, 48, 28,
       [](Shell& s) {
         ProgramSetupDialog(s.machine, s.toolkit.graphics, s.toolkit.keys, s.toolkit.windows,
                            s.toolkit.dialogs, s.config, s.SearchPath)
             .Run();
       }},
  };
  for (const Case& c : cases) {
    DialogRun run("key Esc\n");
    c.open(*run.shell);
    for (int item = 1; item <= c.count; ++item) {
      EXPECT_TRUE(run.DrawnAt(c.label_x, c.first_y + 8 * (item - 1), GetMessage(c.section, item)))
          << c.name << " " << item;
    }
  }
}

}  // namespace
}  // namespace korvane
