// The start-up screen, the main menu, the logo and the saver, run headless with
// scripts and screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "pc/host/screenshot.h"
#include "pc/video/video.h"
#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A screenshot as palette indices.
struct Shot {
  explicit Shot(const std::string& path) {
    const auto picture = pc::ReadPicture(path);
    if (!picture) return;
    width = picture->width;
    const auto& palette = pc::Video::Palette();
    for (const std::uint32_t rgb : picture->pixels) {
      const auto at = std::find(palette.begin(), palette.end(), rgb);
      pixels.push_back(static_cast<int>(at - palette.begin()));
    }
  }
  bool ok() const { return !pixels.empty(); }
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // The colours found in a rectangle, inclusive.
  std::vector<int> Colours(int x1, int y1, int x2, int y2) const {
    std::vector<int> found;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (std::find(found.begin(), found.end(), At(x, y)) == found.end())
          found.push_back(At(x, y));
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  int width = 0;
  std::vector<int> pixels;
};

// Runs the shell headless in `dir` with `script`, on a fixed clock: the saver's
// pictures follow the time of day.
ProcessResult RunShell(const TempDir& dir, const std::string& script,
                       std::vector<std::string> args = {}) {
  WriteFile(dir / "script.txt", script);
  args.insert(args.begin(), {"PATH=/nonexistent", BinPath("korvane"), "--headless", "--keys",
                             dir / "script.txt", "--clock", "2026-01-01T09:00:00"});
  return RunProcess("/usr/bin/env", args, dir.path());
}

TEST(MainMenuScreen, TheLogoWaitsFiveSecondsThenTheMenuWaitsOnItemOne) {
  TempDir dir;
  const auto r = RunShell(dir, "wait 4900ms\nshot logo.png\nwait 200ms\nshot menu.png\n");
  EXPECT_EQ(r.exit_code, 0);
  const Shot logo(dir / "logo.png");
  const Shot menu(dir / "menu.png");
  ASSERT_TRUE(logo.ok() && menu.ok());
  // The logo in light cyan in the output window, then the window black again
  // with the start-up lines in yellow on its first four rows and the cursor
  // block at the start of the seventh.
  EXPECT_EQ(logo.Colours(120, 80, 380, 170), (std::vector<int>{0, 11}));
  EXPECT_EQ(menu.Colours(8, 18, 487, 49), (std::vector<int>{0, 14}));
  EXPECT_EQ(menu.Colours(8, 50, 487, 65), (std::vector<int>{0}));
  EXPECT_EQ(menu.Colours(8, 66, 13, 73), (std::vector<int>{14}));
  EXPECT_EQ(menu.Colours(14, 66, 487, 190), (std::vector<int>{0}));

  // Item 1 white on red, item 2 white on blue with its hot letter underlined.
  EXPECT_EQ(menu.Colours(18, 1, 132, 10), (std::vector<int>{4, 15}));
  EXPECT_EQ(menu.At(154, 1), 1);
  EXPECT_EQ(menu.Colours(156, 10, 162, 10), (std::vector<int>{15}));
  EXPECT_EQ(menu.At(163, 10), 1);
  // The diamond at (4, 2) on the menu bar.
  EXPECT_EQ(menu.Colours(4, 2, 11, 9), (std::vector<int>{1, 15}));
  // "[STONED]" centred in the status box, black on white.
  EXPECT_EQ(menu.Colours(534, 18, 597, 25), (std::vector<int>{0, 15}));
  EXPECT_EQ(menu.Colours(502, 18, 533, 25), (std::vector<int>{15}));
  EXPECT_EQ(menu.Colours(598, 18, 629, 25), (std::vector<int>{15}));
  // The panel: "Korvane" on line 2, "Main Menu" on line 4, the insect picture in blue.
  EXPECT_EQ(menu.Colours(538, 47, 593, 54), (std::vector<int>{0, 15}));
  EXPECT_EQ(menu.Colours(530, 63, 601, 70), (std::vector<int>{0, 15}));
  EXPECT_EQ(menu.Colours(522, 84, 609, 135), (std::vector<int>{1, 15}));
  // F1 and F2 in black on white; F3 and F4 greyed: only every other pixel.
  for (const int y : {145, 159}) {
    EXPECT_EQ(menu.Colours(502, y, 621, y + 7), (std::vector<int>{0, 15}));
  }
  for (const int y : {173, 187}) {
    bool only_odd_columns = true;
    bool any = false;
    for (int x = 502; x < 622; ++x) {
      for (int yy = y; yy < y + 8; ++yy) {
        if (menu.At(x, yy) != 0) continue;
        any = true;
        only_odd_columns &= (x - 502) % 2 == 1;
      }
    }
    EXPECT_TRUE(any && only_odd_columns) << y;
  }
}

TEST(MainMenuScreen, AKeyEndsTheLogoAndIsNotSeenByTheMenu) {
  TempDir dir;
  // The q is taken by the logo; the menu then waits on item 1.
  const auto r = RunShell(dir, "key q\nshot menu.png\nkey Right\nshot right.png\n");
  EXPECT_EQ(r.exit_code, 0);
  const Shot menu(dir / "menu.png");
  const Shot right(dir / "right.png");
  ASSERT_TRUE(menu.ok() && right.ok());
  EXPECT_EQ(menu.At(18, 1), 4);
  EXPECT_EQ(right.At(18, 1), 1);
  EXPECT_EQ(right.At(154, 1), 4);
}

TEST(MainMenuScreen, QuitAsksAndYesEndsWithACleanTextScreen) {
  TempDir dir;
  const auto r = RunShell(dir,
                          "key Enter\nkey q\nshot quit.png\nkey Enter\nshot back.png\n"
                          "click 540 5\nclick 520 68\nshot never.png\n");
  EXPECT_EQ(r.exit_code, 0);
  const Shot quit(dir / "quit.png");
  const Shot back(dir / "back.png");
  ASSERT_TRUE(quit.ok() && back.ok());
  // Yes and No buttons under the question, No inverted.
  EXPECT_EQ(quit.At(514, 63), 0);
  EXPECT_EQ(quit.At(580, 68), 0);   // No: inside, inverted
  EXPECT_EQ(quit.At(524, 68), 15);  // Yes: inside, white
  // The menu bar is hatched while the question waits, then back.
  EXPECT_EQ(quit.At(18, 1), 1);
  EXPECT_EQ(back.At(18, 1), 1);
  EXPECT_EQ(back.At(530, 1), 4);  // Quit is still the current item
  // A click on Quit asked again; a click on Yes ended the run there.
  EXPECT_FALSE(fs::exists(dir / "never.png"));
  EXPECT_EQ(r.out, "Creating Configuration File . . .\r\n");  // and no report after it
}

// The saver from the "B" key and from the idle time; the screen comes back pixel
// for pixel in every place that can keep it.
TEST(MainMenuScreen, TheSaverGivesTheScreenBackInEveryBufferPlace) {
  const std::vector<std::vector<std::string>> machines = {
      {}, {"--machine", "ega64", "--ems", "8"}, {"--machine", "ega64", "--no-ems"}};
  for (const auto& args : machines) {
    TempDir dir;
    const auto r =
        RunShell(dir,
                 "key Enter\nkey Right\nshot before.png\nkey b\nwait 2s\nshot saver.png\n"
                 "key /\nwait 1s\nkey x\nshot after.png\nwait 3m\nwait 10s\n"
                 "shot idle.png\nclick 300 100\nshot idle_after.png\n",
                 args);
    EXPECT_EQ(r.exit_code, 0);
    const Shot before(dir / "before.png");
    const Shot saver(dir / "saver.png");
    const Shot after(dir / "after.png");
    const Shot idle(dir / "idle.png");
    const Shot idle_after(dir / "idle_after.png");
    ASSERT_TRUE(before.ok() && saver.ok() && after.ok() && idle.ok() && idle_after.ok());
    EXPECT_NE(saver.pixels, before.pixels);
    EXPECT_EQ(saver.At(4, 5), 0);  // the menu bar is gone while the saver runs
    EXPECT_EQ(after.pixels, before.pixels) << args.size();
    EXPECT_NE(idle.pixels, before.pixels);
    EXPECT_EQ(idle_after.pixels, before.pixels) << args.size();
    EXPECT_FALSE(fs::exists(dir / "KORVANE.SWP"));
  }
}

TEST(MainMenuScreen, AltVShowsTheLogoAgainAndTheOutputWindowComesBack) {
  TempDir dir;
  const auto r = RunShell(
      dir,
      "key Enter\nshot menu.png\nkey Alt-V\nwait 1s\nshot logo.png\nkey Space\nshot back.png\n");
  EXPECT_EQ(r.exit_code, 0);
  const Shot menu(dir / "menu.png");
  const Shot logo(dir / "logo.png");
  const Shot back(dir / "back.png");
  ASSERT_TRUE(menu.ok() && logo.ok() && back.ok());
  EXPECT_EQ(logo.Colours(120, 80, 380, 170), (std::vector<int>{0, 11}));
  EXPECT_EQ(back.pixels, menu.pixels);
}

}  // namespace
}  // namespace korvane::test
