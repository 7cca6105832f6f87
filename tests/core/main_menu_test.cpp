#include "core/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/shell.h"
#include "support/hooked_host.h"
#include "support/process.h"

namespace korvane {
namespace {

using test::HookedHost;
using test::TempDir;

// A whole run of the shell on a fresh headless machine playing `script`.
struct MenuRun {
  explicit MenuRun(const std::string& script) : host(script) {
    pc::DosSetup setup;
    setup.start_folder = dir.path();
    // The DOS shell's interpreter ends at once: with the script run out, a
    // program runs to its own end.
    setup.host_environment = std::vector<std::string>{"COMSPEC=/bin/true", "PATH=/usr/bin:/bin"};
    machine = std::make_unique<pc::Machine>(
        pc::MachineProfile{}, pc::Clock(*pc::Clock::Parse("2026-03-01T10:00:00")), host, setup);
    shell = std::make_unique<Shell>(*machine, "korvane", std::vector<std::string>{});
  }
  // Runs `change` once, at the first wait of the main menu.
  void AtMenu(std::function<void()> change) {
    host.on_wait = [this, change = std::move(change), done = false]() mutable {
      if (!done && shell->menu.Row(1).hot != 0) {
        done = true;
        change();
      }
    };
  }
  bool Drawn(std::string_view text) const {
    return std::find(host.texts.begin(), host.texts.end(), text) != host.texts.end();
  }
  void Run() { EXPECT_EQ(shell->Run(), 0); }

  TempDir dir;
  HookedHost host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Shell> shell;
};

TEST(MainMenu, ArrowsWrapAroundAndHotLettersSelect) {
  struct Case {
    std::string script;
    int item;
  };
  const Case cases[] = {
      {"key Enter\nkey Left", 6},
      {"key Enter\nkey Left\nkey Right", 1},
      {"key Enter\nkey Right\nkey Right", 3},
      {"key Enter\nkey s", 4},  // selects and runs Set Up
      {"key Enter\nkey i\nkey Esc\nkey Right\nkey Right\nkey Right\nkey Right", 1},
      {"key Enter\nkey x\nkey F3", 1},  // other keys and a quick key without drive do nothing
      {"key Enter\nclick 440 5", 5},    // a click on a title is its hot letter
  };
  for (const Case& c : cases) {
    MenuRun run(c.script);
    run.Run();
    EXPECT_EQ(run.shell->menu.MenuItem, c.item) << c.script;
    EXPECT_FALSE(run.shell->menu.QuitRequested);
  }
}

TEST(MainMenu, QuitAsksWithNoPreselectedAndYesEndsTheRun) {
  MenuRun no("key Enter\nkey q\nkey Enter\nkey Left");
  no.Run();
  EXPECT_FALSE(no.shell->menu.QuitRequested);
  EXPECT_EQ(no.shell->menu.MenuItem, 5);  // the run went on
  EXPECT_TRUE(no.Drawn("Are you sure?"));

  MenuRun yes("key Enter\nkey q\nkey y\nkey Left");
  yes.Run();
  EXPECT_TRUE(yes.shell->menu.QuitRequested);
  EXPECT_EQ(yes.shell->menu.MenuItem, 6);  // nothing after the answer was read
  EXPECT_FALSE(yes.Drawn("Korvane configuration has changed."));
  // Back in text mode on a cleared screen.
  EXPECT_EQ(yes.machine->video().Mode(), pc::VideoMode::kText);
}

TEST(MainMenu, QuitWithAChangedConfigurationAsksToSaveIt) {
  struct Case {
    std::string script;
    bool saved;
  };
  const Case cases[] = {
      {"key Enter\nkey q\nkey y\nkey Enter", true},  // Yes is preselected
      {"key Enter\nkey q\nkey y\nkey n", false},
      // Closing the window asks too; a script that runs out ends without saving.
      {"key Enter\nclose\nkey y", true},
      {"key Enter\nclose", false},
  };
  for (const Case& c : cases) {
    MenuRun run(c.script);
    run.AtMenu([&run] {
      run.shell->config.Record.SaverMinutes = 7;
      run.shell->config.ConfigChanged = true;
    });
    run.Run();
    EXPECT_TRUE(run.Drawn("Do you wish to save new configuration?")) << c.script;
    EXPECT_EQ(run.Drawn("Writing"), c.saved) << c.script;
    const std::string file = test::ReadFile(run.dir / "KORVANE.CFG");
    ASSERT_GE(file.size(), 405u);
    EXPECT_EQ(file[377], c.saved ? 7 : 3) << c.script;
  }
  // Unchanged: closing ends at once.
  MenuRun plain("key Enter\nclose\nkey y");
  plain.Run();
  EXPECT_FALSE(plain.Drawn("Do you wish to save new configuration?"));
}

TEST(MainMenu, TheLockKeyLocksOnlyWithAPasswordAndLockedItemsStayClosed) {
  MenuRun none("key Enter\nkey Ctrl-Home");
  none.Run();
  EXPECT_FALSE(none.shell->config.Record.OptionsLocked);
  EXPECT_TRUE(none.host.tones.empty());

  // Clean Up then asks for the password (its beep) and Esc leaves it locked.
  MenuRun with("key Enter\nkey Ctrl-Home\nkey c\nkey Esc");
  with.AtMenu([&with] { with.shell->config.Record.Password = "ab12"; });
  with.Run();
  EXPECT_TRUE(with.shell->config.Record.OptionsLocked);
  EXPECT_EQ(with.host.tones, (std::vector<unsigned>{3000, 1000}));
  EXPECT_FALSE(with.shell->config.ConfigChanged);          // the lock is not a change
  EXPECT_EQ(with.shell->toolkit.keys.LockIndicator(), 0);  // the padlock on the title bar
}

TEST(MainMenu, TheSaverKeyAndTheDiamondRunTheSaverAndTheScreenComesBack) {
  for (const std::string way : {"key b", "click 6 5"}) {
    MenuRun run("key Enter\nkey Right\n" + way + "\nwait 1s\nkey x");
    pc::Frame menu;
    pc::Frame last;
    bool saver_seen = false;
    run.host.on_wait = [&] {
      last = run.machine->video().Render();
      if (run.host.waits == 3) menu = last;
      saver_seen |= run.machine->video().VisualPage() == 1;
    };
    run.Run();
    EXPECT_TRUE(saver_seen) << way;
    EXPECT_EQ(run.shell->toolkit.saver.SaverAnimation, 2);
    EXPECT_EQ(run.shell->menu.MenuItem, 2);  // the x only ended the saver
    EXPECT_EQ(last.pixels, menu.pixels) << way;
  }
}

}  // namespace
}  // namespace korvane
