#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scan/clean_up_dialog.h"
#include "scan/scan_options_dialog.h"
#include "support/shell_fixture.h"

namespace korvane {
namespace {

// A shell as far as its dialogs need it, with a fresh configuration, playing
// `script`.
struct DialogRun : test::ShellFixture {
  explicit DialogRun(const std::string& script) : ShellFixture(script) {
    shell->config.LoadConfig("korvane", "", shell->virus_list.CleanVirusRecord);
  }
  ConfigRecord& Record() { return shell->config.Record; }
  bool Drawn(std::string_view text) const {
    return std::find(host.texts.begin(), host.texts.end(), text) != host.texts.end();
  }
};

std::string Keys(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += "key " + key + "\n";
  return keys;
}

TEST(ScanOptionsDialog, SetUpModeKeepsToItsFieldsAndOnlyStores) {
  // Up from field 2 stays there; clicks on the drive and the path are ignored;
  // Down stops at field 21.
  DialogRun run("key Up\nkey Enter\nclick 381 18\nclick 381 186\n" + Keys("Down", 25) +
                "key Enter\ntype x.dat\nkey Enter\nkey F10\n");
  run.shell->scan.ScanPath = "\\GAMES";
  run.shell->scan_options.Run(OptionsMode::kSetUp);
  EXPECT_TRUE(run.Record().ScanSwitches[0]);
  EXPECT_EQ(run.Record().ScanVirusDataFile, "X.DAT");
  EXPECT_TRUE(run.shell->config.ConfigChanged);
  EXPECT_EQ(run.shell->scan.ScanPath, "\\GAMES");
  EXPECT_TRUE(run.Drawn("File path to scan................ : \\GAMES"));
  EXPECT_FALSE(run.Drawn("Running"));
}

TEST(ScanOptionsDialog, EscDropsEveryChange) {
  DialogRun run("key Enter\nkey Down\nkey Enter\nkey Esc\n");
  run.shell->scan_options.Run(OptionsMode::kSetUp);
  EXPECT_FALSE(run.Record().ScanSwitches[0]);
  EXPECT_FALSE(run.Record().ScanSwitches[1]);
  EXPECT_FALSE(run.shell->config.ConfigChanged);
}

TEST(CleanUpOptionsDialog, ManyFloppiesFollowsTheDriveOnlyInRunMode) {
  // Set-up mode: field 5 can be reached with a network drive.
  DialogRun setup(Keys("Down", 3) + "key Enter\nkey F10\n");
  setup.Record().NetworkDrives = "D";
  setup.shell->config.ScanDrive = 'D';
  setup.shell->clean_up_options.Run(OptionsMode::kSetUp);
  EXPECT_TRUE(setup.Record().CleanSwitches[3]);

  // Run mode: Down from field 4 passes over field 5 to the report switch; F10
  // runs the disinfector, here missing.
  DialogRun run(Keys("Down", 4) + "key Enter\nkey F10\nkey Enter\n");
  run.Record().NetworkDrives = "D";
  run.shell->config.ScanDrive = 'D';
  run.shell->clean_up_options.Run(OptionsMode::kRun);
  EXPECT_FALSE(run.Record().CleanSwitches[3]);
  EXPECT_TRUE(run.Record().CleanSwitches[4]);
  EXPECT_TRUE(run.Drawn("CLEAN.EXE is not in the specified"));
}

}  // namespace
}  // namespace korvane
