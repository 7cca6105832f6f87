#include "core/command_line.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(CommandLine, ServiceSwitchNamesMatchTheirEntries) {
  // The names given to service staff, in either case.
  const std::pair<const char*, int> cases[] = {
      {"/NOMOUSE", 1},
      {"/anypc", 2},
      {"/BufVideo", 3},
      {"/BUFEMS", 4},
      {"/BUFDISK", 5},
      {"/SERVICE6", 6},
      {"/SERVICE7", 7},
      {"/NOMOUSEX", 0},
      {"/MONOUSE", 0},  // same letters, other
                        // checksum
      {"", 0},
  };
  for (const auto& [name, entry] : cases) EXPECT_EQ(ServiceSwitchOf(name), entry) << name;
}

TEST(CommandLine, AutoDrivesAndQuit) {
  struct Case {
    std::vector<std::string> params;
    const char* drives;
    bool quit;
  };
  const Case cases[] = {
      {{"/AUTO=DC,QUIT"}, "CD", true},
      {{"/auto=a:"}, "A", false},
      {{"/AUTO=C,QUIT,D"}, "C", true},        // what follows ",QUIT" is dropped
      {{"/AUTO=C:,C:;B"}, "BC", false},       // each letter once per parameter
      {{"/AUTO=C", "/AUTO=C"}, "CC", false},  // but again in another one
      {{"X/AUTO=Q"}, "Q", false},
      {{"AUTO=C"}, "", false},
      {{"/AUTO=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "/AUTO=A"}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false},
      {{"/AUTO=C,QUIT", "/AUTO=D"}, "CD", false},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ReadCommandLine(c.params);
    EXPECT_EQ(cl.AutoDrives, c.drives) << c.params[0];
    EXPECT_EQ(cl.AutoQuit, c.quit) << c.params[0];
  }
}

TEST(CommandLine, SwitchesSetTheirEffectsAndTheFirstBufferPlaceCounts) {
  const CommandLine cl = ReadCommandLine({"/BUFDISK", "/nomouse", "/BUFVIDEO", "/ANYPC"});
  EXPECT_TRUE(cl.MouseDisabled);
  EXPECT_TRUE(cl.SkipMachineChecks);
  EXPECT_EQ(cl.ChosenPlace, BufferPlace::kSwapFile);
  const CommandLine none = ReadCommandLine({"/SERVICE6", "anything"});
  EXPECT_FALSE(none.MouseDisabled || none.SkipMachineChecks || none.ChosenPlace);
  // A parameter is cut to 80 characters before it is compared.
  EXPECT_EQ(ReadCommandLine({"/AUTO=" + std::string(74, ',') + "C"}).AutoDrives, "");
}

}  // namespace
}  // namespace korvane
