// What a click gives in each menu and dialog: the hot zones each registers while
// it waits, rectangle by rectangle, with the character and the key code a click
// inside gives. Pinned so that a change of how dialogs are built moves no zone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/clean_up_dialog.h"
#include "scan/program_setup_dialog.h"
#include "scan/scan_options_dialog.h"
#include "support/shell_fixture.h"

namespace korvane {
namespace {

// "x1 y1 x2 y2 ch code" for each zone, then "outside ..." when one is set.
std::vector<std::string> Dump(const screen::ZoneTable& zones) {
  // Formats one zone as corners, character and code. The main menu's "2 1 13 10 66 5" is the
  // rectangle from (2,1) to (13,10) giving character 66 and code 5.
  const auto row = [](const screen::HotZone& z) {
    return std::to_string(z.x1) + " " + std::to_string(z.y1) + " " + std::to_string(z.x2) + " " +
           std::to_string(z.y2) + " " + std::to_string(z.ch) + " " + std::to_string(z.code);
  };
  std::vector<std::string> rows;
  // Rows keep the table's order, so a reordering of how a dialog registers its zones fails the
  // test just like a moved rectangle.
  for (std::size_t i = 0; i < zones.Count(); ++i) rows.push_back(row(zones.Zone(i)));
  // The outside zone counts as set only when its x2 is not negative. A dialog without one adds no
  // "outside" row.
  if (zones.OutsideZone().x2 >= 0) rows.push_back("outside " + row(zones.OutsideZone()));
  return rows;
}

// The zones of the first wait that has any, while `open` runs a dialog that
// the script then closes.
std::vector<std::string> ZonesOf(const std::string& script,
                                 const std::function<void(test::ShellFixture&)>& open) {
  // The fixture plays `script` as the keys and clicks of the run.
  test::ShellFixture run(script);
  // The configuration and the virus list's backup path are set before `open` runs any dialog.
  run.shell->config.LoadConfig("korvane", "", run.shell->virus_list.CleanVirusRecord);
  run.shell->virus_list.BackupPath = run.machine->dos().FullPath("KORVANE.VLT");
  std::vector<std::string> first;
  // A wait with an empty table leaves `first` empty, so the next wait tries again. The drive
  // picker, which never registers a zone, therefore gives an empty list.
  run.host.on_wait = [&] {
    if (first.empty()) first = Dump(run.keys().Zones());
  };
  try {
    open(run);
  } catch (const pc::CloseRequest&) {
    // A dialog that the script's last key does not close ends with the script.
  }
  return first;
}

// One dialog under test: its name for failure messages, the keys that close it, how to open it,
// and the rows expected in table order.
struct Case {
  const char* name;
  std::string script;
  std::function<void(test::ShellFixture&)> open;
  std::vector<std::string> zones;
};

TEST(ClickTable, EveryDialogsZonesAndWhatEachGives) {
  // Most zones give character 0 and a code of their own, such as 108 upward for rows 8 pixels
  // high. The menu titles and the yes, no and continue buttons give a nonzero character with code
  // 5.
  const std::vector<Case> cases = {
      {"main menu",
       "key q\nkey y\n",
       [](test::ShellFixture& r) {
         // The main menu takes its hot keys before Run, as the shell does. Its seven title zones
         // then come before the four zones at the bottom right.
         r.shell->menu.TakeHotKeys();
         r.shell->menu.Run();
       },
       {
           "2 1 13 10 66 5",
           "20 1 131 10 86 5",
           "156 1 219 10 67 5",
           "244 1 331 10 73 5",
           "356 1 403 10 83 5",
           "436 1 507 10 68 5",
           "532 1 563 10 81 5",
           "496 143 635 156 0 32",
           "496 157 635 170 0 33",
           "496 171 635 184 0 34",
           "496 185 635 198 0 35",
       }},
      {"set up menu",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->set_up.Run(); },
       {
           "356 16 467 23 0 108",
           "356 24 467 31 0 109",
           "356 32 467 39 0 110",
           "356 40 467 47 0 111",
           "356 48 467 55 0 112",
           "outside 348 12 475 59 27 3",
       }},
      {"program set-up",
       "key Esc\n",
       [](test::ShellFixture& r) {
         // The program set-up dialog is built directly from the shell's machine, toolkit parts,
         // configuration and search path, since the shell holds no member for it.
         Shell& s = *r.shell;
         ProgramSetupDialog(s.machine, s.toolkit.graphics, s.toolkit.keys, s.toolkit.windows,
                            s.toolkit.dialogs, s.config, s.SearchPath)
             .Run();
       },
       {
           "416 28 575 35 0 108",
           "416 36 575 43 0 109",
           "416 44 575 51 0 110",
           "416 52 575 59 0 111",
           "416 60 575 67 0 112",
           "416 68 575 75 0 113",
           "416 76 575 83 0 114",
           "416 84 575 91 0 115",
           // The quick keys and the minutes: as wide as their values, clear of
           // the buttons beside them.
           "416 92 447 99 0 116",
           "416 108 431 115 0 118",
           "468 93 571 104 0 41",
           "468 106 571 117 0 3",
       }},
      {"scan options, set-up",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->scan_options.Run(OptionsMode::kSetUp); },
       {
           "376 24 423 31 0 109",   "376 32 423 39 0 110",   "376 40 423 47 0 111",
           "376 48 423 55 0 112",   "376 56 423 63 0 113",   "376 64 423 71 0 114",
           "376 72 423 79 0 115",   "376 80 423 87 0 116",   "376 88 423 95 0 117",
           "376 96 423 103 0 118",  "376 104 423 111 0 119", "376 112 423 119 0 120",
           "376 120 423 127 0 121", "376 128 423 135 0 122", "376 136 423 143 0 123",
           "376 144 423 151 0 124", "376 152 423 159 0 125", "376 160 535 167 0 126",
           "376 168 535 175 0 127", "376 176 535 183 0 128", "440 16 527 23 0 41",
           "440 29 527 36 0 3",
       }},
      {"scan options, run",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->scan_options.Run(OptionsMode::kRun); },
       {
           "308 16 355 23 0 108",   "308 24 355 31 0 109",   "308 32 355 39 0 110",
           "308 40 355 47 0 111",   "308 48 355 55 0 112",   "308 56 355 63 0 113",
           "308 64 355 71 0 114",   "308 72 355 79 0 115",   "308 80 355 87 0 116",
           "308 88 355 95 0 117",   "308 96 355 103 0 118",  "308 104 355 111 0 119",
           "308 112 355 119 0 120", "308 120 355 127 0 121", "308 128 355 135 0 122",
           "308 136 355 143 0 123", "308 144 355 151 0 124", "308 152 355 159 0 125",
           "308 160 467 167 0 126", "308 168 467 175 0 127", "308 176 467 183 0 128",
           "308 184 467 191 0 129", "372 16 459 23 0 41",    "372 29 459 36 0 3",
       }},
      {"clean up options, set-up",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->clean_up_options.Run(OptionsMode::kSetUp); },
       {
           "320 52 367 59 0 109",
           "320 60 367 67 0 110",
           "320 68 367 75 0 111",
           "320 76 367 83 0 112",
           "320 84 367 91 0 113",
           "320 92 367 99 0 114",
           "320 100 481 107 0 115",
           "320 108 481 115 0 116",
           "320 116 481 123 0 117",
           "384 44 471 51 0 41",
           "384 57 471 64 0 3",
       }},
      {"clean up options, run",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->clean_up_options.Run(OptionsMode::kRun); },
       {
           "364 16 411 23 0 108",
           "364 24 411 31 0 109",
           "364 32 411 39 0 110",
           "364 40 411 47 0 111",
           "364 48 411 55 0 112",
           "364 56 411 63 0 113",
           "364 64 411 71 0 114",
           "364 72 525 79 0 115",
           "364 80 525 87 0 116",
           "364 88 525 95 0 117",
           "364 96 525 103 0 118",
           "428 16 515 23 0 41",
           "428 29 515 36 0 3",
       }},
      {"virus list editor",
       "key Esc\n",
       [](test::ShellFixture& r) {
         // EditVirusList takes its starting entry by reference, so it needs a variable, here
         // starting at 1.
         std::uint16_t first = 1;
         r.shell->virus_browser.EditVirusList(first);
       },
       {
           "96 54 335 61 0 108",
           "96 62 335 69 0 109",
           "96 70 335 77 0 110",
           "96 78 335 85 0 111",
           "96 86 335 93 0 112",
           "96 94 335 101 0 113",
           "96 102 335 109 0 114",
           "376 52 463 64 0 32",
           "376 65 463 77 0 33",
           "376 78 463 90 0 34",
           "376 91 463 98 0 41",
           "376 104 463 111 0 3",
           "344 52 359 59 0 44",
           "344 104 359 111 0 49",
       }},
      {"information",
       "key Esc\n",
       [](test::ShellFixture& r) { r.shell->virus_information.ShowVirusInformation(); },
       {
           "381 18 492 29 0 41",
           "381 31 492 42 0 3",
       }},
      {"yes or no",
       "key y\n",
       [](test::ShellFixture& r) { r.dialogs().AskYesNo(316, 115, true); },
       {
           "316 115 363 127 89 5",
           "372 115 419 127 78 5",
       }},
      {"continue",
       "key Enter\n",
       [](test::ShellFixture& r) { r.dialogs().WaitContinue(328, 115); },
       {
           "328 115 407 127 67 5",
       }},
      {"drive picker",
       "key Esc\n",
       [](test::ShellFixture& r) { r.dialogs().PickDrive(300, 100, 'C'); },
       {}},
  };
  // Each dialog runs on its own fresh fixture, so no zone from an earlier case can leak into the
  // next.
  for (const Case& c : cases) {
    const auto zones = ZonesOf(c.script, c.open);
    std::string listing;
    // The rows actually found are printed quoted and comma-ended, in the form of the expected
    // lists above.
    for (const auto& z : zones) listing += "\"" + z + "\",\n";
    EXPECT_EQ(zones, c.zones) << c.name << ":\n" << listing;
  }
}

}  // namespace
}  // namespace korvane
