#include <gtest/gtest.h>

#include "pc/input/keyboard.h"
#include "pc/input/mouse.h"

namespace pc {
namespace {

TEST(Keyboard, KeepsOrderDropsKeysBeyondItsCapacityAndFlushes) {
  Keyboard kb;
  EXPECT_EQ(kb.Read(), 0);  // empty: nothing to take
  for (std::uint16_t i = 1; i <= Keyboard::kCapacity; ++i) EXPECT_TRUE(kb.Push(i));
  EXPECT_FALSE(kb.Push(0x1C0D));  // the sixteenth key is lost, as the BIOS loses it
  EXPECT_EQ(kb.Peek(), 1);
  for (std::uint16_t i = 1; i <= 3; ++i) EXPECT_EQ(kb.Read(), i);
  // The ring wraps around.
  for (std::uint16_t i = 100; i < 103; ++i) EXPECT_TRUE(kb.Push(i));
  for (std::uint16_t i = 4; i <= Keyboard::kCapacity; ++i) EXPECT_EQ(kb.Read(), i);
  EXPECT_EQ(kb.Read(), 100);
  kb.Flush();
  EXPECT_FALSE(kb.HasKey());
  kb.SetShiftState(kBreakChord);
  EXPECT_EQ(kb.ShiftState(), 0x0F);
}

TEST(Mouse, ShowCounterNestsHidesAndNeverRisesAboveVisible) {
  Mouse m;
  EXPECT_TRUE(m.Reset());
  EXPECT_FALSE(m.PointerVisible());  // hidden after reset
  m.Show();
  EXPECT_TRUE(m.PointerVisible());
  m.Show();  // already visible: a later single hide still hides
  m.Hide();
  EXPECT_FALSE(m.PointerVisible());
  m.Hide();
  m.Show();
  EXPECT_FALSE(m.PointerVisible());  // two hides need two shows
  m.Show();
  EXPECT_TRUE(m.PointerVisible());
}

TEST(Mouse, QuickClickIsSeenDownOnceAndPositionIsClamped) {
  Mouse m;
  m.Reset();
  m.HostMoved(700, -5);
  m.HostButtons(kMouseLeft);
  m.HostButtons(0);
  MouseReading r = m.Read();
  EXPECT_EQ(r.x, 639);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.buttons, kMouseLeft);
  EXPECT_EQ(m.Read().buttons, 0);

  m.HostButtons(kMouseLeft);  // held: down on every reading until released
  EXPECT_EQ(m.Read().buttons, kMouseLeft);
  EXPECT_EQ(m.Read().buttons, kMouseLeft);
  m.HostButtons(0);
  EXPECT_EQ(m.Read().buttons, 0);
}

TEST(Mouse, WithoutAPointingDeviceResetSaysAbsentAndReadingsAreEmpty) {
  Mouse m;
  m.SetPresent(false);
  EXPECT_FALSE(m.Reset());
  m.Show();
  EXPECT_FALSE(m.PointerVisible());
  m.HostButtons(kMouseLeft);
  EXPECT_EQ(m.Read().buttons, 0);
}

TEST(Mouse, PointerShapeAndGenerationFollowTheProgram) {
  Mouse m;
  m.Reset();
  std::array<std::uint16_t, 16> screen{}, cursor{};
  screen.fill(0x3FFF);
  cursor[0] = 0xC000;
  const auto g0 = m.Generation();
  m.SetGraphicsPointer(1, 2, screen, cursor);
  EXPECT_GT(m.Generation(), g0);
  EXPECT_EQ(m.Shape().hot_y, 2);
  EXPECT_EQ(m.Shape().cursor_mask[0], 0xC000);
  const auto g1 = m.Generation();
  m.HostMoved(10, 10);  // hidden: nothing to redraw
  EXPECT_EQ(m.Generation(), g1);
  m.Show();
  m.HostMoved(11, 10);
  EXPECT_GT(m.Generation(), g1);
}

}  // namespace
}  // namespace pc
