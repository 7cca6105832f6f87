#include "screen/screen_saver.h"

#include <gtest/gtest.h>

#include "screen/screen_fixture.h"

namespace korvane::screen {
namespace {

using test::ScreenFixture;

TEST(ColourCycle, AdvancesEveryNStepsAndWrapsAfterFifteen) {
  ColourCycle c;
  c.Start(32);
  for (int i = 0; i < 31; ++i) c.Step();
  EXPECT_EQ(c.colour, 1);
  c.Step();
  EXPECT_EQ(c.colour, 2);
  c.Start(1);
  for (int i = 0; i < 14; ++i) c.Step();
  EXPECT_EQ(c.colour, 15);
  c.Step();
  EXPECT_EQ(c.colour, 1);
}

// Each animation runs 4001 steps: 100 s for 1, 3 and 4 (25 ms a step), 80 s for 2.
TEST(ScreenSaver, AnimationsFollowEachOtherUntilAKeyOrAButton) {
  struct Case {
    std::string script;
    int next;  // the animation the next run starts with
  };
  const Case cases[] = {
      {"wait 50s\nkey x", 2},
      {"wait 150s\nkey x", 3},                    // ended during animation 2
      {"wait 330s\nkey x", 1},                    // after 4 comes 1
      {"wait 10s\nkey /\nwait 10s\nkey x", 3},    // "/" went on to animation 2
      {"move 30 30\nwait 150s\nclick 10 10", 3},  // moving alone does not end it
      {"wait 1s\nkey F1", 2},
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.script);
    ScreenSaver& saver = f.saver;
    saver.Run();
    EXPECT_EQ(saver.SaverAnimation, c.next) << c.script;
    EXPECT_FALSE(f.machine->keyboard().HasKey());  // the ending key is discarded
    // The screen is left cleared, and the line width back at one pixel.
    EXPECT_EQ(f.Screen().pixels, std::vector<std::uint8_t>(640 * 200, 0)) << c.script;
  }
}

TEST(ScreenSaver, AnEndRequestEndsItAtOnce) {
  ScreenFixture f("wait 1s\nclose");
  f.saver.Run();
  EXPECT_TRUE(f.host.CloseRequested());
}

}  // namespace
}  // namespace korvane::screen
