#include "screen/key_reader.h"

#include <gtest/gtest.h>

#include "screen/hot_zones.h"
#include "screen/screen_fixture.h"

namespace korvane::screen {

using namespace keys;
namespace {

using test::ScreenFixture;

TEST(KeyReader, TurnsEachKeyWordIntoItsCharacterAndKeyCode) {
  struct Case {
    std::uint16_t word;
    std::uint8_t ch;
    KeyCodeValue code;
  };
  const Case cases[] = {
      {0x0F00, 0, kcNone},       // Shift-Tab is not listed
      {0x7700, 0, kcCtrlHome},   // 87
      {0x4400, 0, kcF10},        // 41
      {0x3B00, 0, kcF1},         // 32
      {0x2F00, 0, kcAltV},       // 28
      {0x1000, 0, kcAltQ},       // the first of the list
      {0x8C00, 0, kcAltF12},     // the last of the list
      {0x8200, 0, kcNone},       // Alt-minus is not listed
      {0x4B00, 0, kcLeft},       //
      {0x5300, 0, kcDel},        //
      {0x0837, '7', kcDigit},    //
      {0x0C2D, '-', kcChar},     //
      {0x0F09, 9, kcControl},    // Tab
      {0x0E08, 8, kcBackspace},  //
      {0x1C0D, 13, kcEnter},     //
      {0x011B, 27, kcEsc},       //
      {0x0082, 130, kcChar},     // a character above 127
      {0x0020, ' ', kcChar},     //
  };
  for (const Case& c : cases) {
    ScreenFixture f("");
    f.machine->keyboard().Push(c.word);
    const keys::Key key = f.keys.ReadKey();
    EXPECT_EQ(key.ch, c.ch) << std::hex << c.word;
    EXPECT_EQ(key.code, c.code) << std::hex << c.word;
  }
  EXPECT_EQ(ItemOfKeyCode(kcNone), 0);
  EXPECT_EQ(ItemOfKeyCode(kcItem1), 1);
  EXPECT_EQ(ItemOfKeyCode(110), 3);
}

TEST(HotZones, FirstZoneHoldingThePointElseTheOutsideZone) {
  ZoneTable zones;
  EXPECT_FALSE(zones.HitTest(15, 15));  // no zone registered: the click is ignored
  zones.AddZone(10, 10, 20, 20, 'A', kcChar);
  zones.AddZone(10, 10, 30, 30, 'B', kcChar);
  EXPECT_EQ(zones.HitTest(15, 15)->ch, 'A');
  EXPECT_EQ(zones.HitTest(20, 20)->ch, 'A');  // bounds are inclusive
  EXPECT_EQ(zones.HitTest(25, 25)->ch, 'B');
  // The reset outside zone holds no point: every other click gives 0 and kcNone.
  EXPECT_EQ(zones.HitTest(100, 100)->ch, 0);
  EXPECT_EQ(zones.HitTest(100, 100)->code, kcNone);
  EXPECT_EQ(zones.HitTest(-5, 15)->code, kcNone);

  zones.SetOutsideZone(348, 12, 475, 59, 27, kcEsc);
  EXPECT_FALSE(zones.HitTest(400, 30));  // inside the outside zone's box, on no zone
  EXPECT_EQ(zones.HitTest(10, 100)->code, kcEsc);
  EXPECT_EQ(zones.HitTest(10, 100)->ch, 27);

  zones.ClearZones();
  EXPECT_EQ(zones.Count(), 0u);
  zones.AddZone(0, 0, 1, 1, 'x', kcChar);
  EXPECT_EQ(zones.HitTest(400, 30)->code, kcNone);  // the outside zone was reset too
}

TEST(HotZones, AColumnGivesEachRowItsCodeAndTheTableHoldsThirty) {
  ZoneTable zones;
  zones.AddZoneColumn(356, 16, 467, 8, 108, 112);
  ASSERT_EQ(zones.Count(), 5u);
  EXPECT_EQ(zones.Zone(0).y1, 16);
  EXPECT_EQ(zones.Zone(4).y2, 16 + 5 * 8 - 1);
  EXPECT_EQ(zones.HitTest(400, 33)->code, 110);
  EXPECT_EQ(ItemOfKeyCode(zones.HitTest(400, 33)->code), 3);
  // A run that starts above its end still makes one row.
  zones.AddZoneColumn(0, 100, 10, 8, kcF4, kcF1);
  EXPECT_EQ(zones.Count(), 6u);
  for (int i = 0; i < 40; ++i) zones.AddZone(0, 0, 1, 1, 'z', kcChar);
  EXPECT_EQ(zones.Count(), ZoneTable::kMaxZones);
}

TEST(KeyReader, AClickActsAsItsZoneAndAClickOnNothingIsIgnored) {
  // The first click hits no zone and is ignored; the reader waits on.
  ScreenFixture f("click 5 5\nclick 15 15\nclick 100 100\nclick 600 190\n");
  KeyReader& keys = f.keys;
  keys.AddZone(10, 10, 20, 20, 'A', kcChar);
  keys.AddZoneColumn(596, 180, 635, 8, kcItem1, 110);
  keys.SetOutsideZone(0, 0, 9, 9, 0, kcNone);  // a click at (5, 5) is inside: ignored
  const auto read = [&keys] {
    const keys::Key key = keys.ReadKey();
    return std::pair<int, int>(key.ch, key.code);
  };
  EXPECT_EQ(read(), (std::pair<int, int>('A', kcChar)));
  EXPECT_EQ(read(), (std::pair<int, int>(0, kcNone)));
  EXPECT_EQ(read(), (std::pair<int, int>(0, kcItem1 + 1)));  // the second row
  // The pointer shows only while the reader waits.
  EXPECT_FALSE(f.machine->mouse().PointerVisible());

  // Without a mouse zones are not taken and only keys count.
  ScreenFixture no_mouse("click 15 15\nkey x\n");
  no_mouse.machine->mouse().SetPresent(false);
  no_mouse.mouse.MouseInit(false);
  no_mouse.keys.AddZone(10, 10, 20, 20, 'A', kcChar);
  EXPECT_EQ(no_mouse.keys.Zones().Count(), 0u);
  EXPECT_EQ(no_mouse.keys.ReadKey().ch, 'x');
}

TEST(KeyReader, IdleTimeRunsTheSaverWhichAKeyEndsAndTheScreenComesBack) {
  ScreenFixture f("wait 90s\nkey x\nkey y\n");
  f.settings.saver_delay = 1;
  f.graphics.DrawText(*f.machine, 40, 40, "Something to keep", 0);
  const pc::Frame before = f.Screen();
  bool saver_seen = false;
  f.host.on_wait = [&] { saver_seen |= f.machine->video().VisualPage() == 1; };
  EXPECT_EQ(f.keys.ReadKey().ch, 'y');  // the "x" ended the saver and was dropped
  EXPECT_TRUE(saver_seen);
  EXPECT_EQ(f.saver.SaverAnimation, 2);
  EXPECT_EQ(f.Screen().pixels, before.pixels);

  // A saver time of 0: no saver however long the wait.
  ScreenFixture g("wait 2h\nkey y\n");
  g.settings.saver_delay = 0;
  EXPECT_EQ(g.keys.ReadKey().ch, 'y');
  EXPECT_EQ(g.saver.SaverAnimation, 1);
}

TEST(KeyReader, IndicatorsFollowTheFlagsAndComeBackWithTheMenuBar) {
  ScreenFixture f("key a\nkey b\n");
  f.settings.changed = true;
  f.settings.record.OptionsLocked = true;
  f.keys.ReadKeyShowingState();
  EXPECT_EQ(f.keys.ChangedIndicator(), 15);
  EXPECT_EQ(f.keys.LockIndicator(), 0);
  const pc::Frame shown = f.Screen();
  f.graphics.DimMenuBar(*f.machine);
  f.keys.RestoreMenuBar();
  EXPECT_EQ(f.Screen().pixels, shown.pixels);
  f.settings.record.OptionsLocked = false;
  f.keys.ReadKeyShowingState();
  EXPECT_EQ(f.keys.LockIndicator(), ' ');
  EXPECT_EQ(f.keys.ChangedIndicator(), 15);
}

}  // namespace
}  // namespace korvane::screen
