#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "screen/screen_fixture.h"

namespace korvane::screen {

using namespace keys;
namespace {

using test::ScreenFixture;

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST(EditField, EditsWithTheKeysOfAOneLineEditor) {
  struct Case {
    std::string_view initial;
    int max_length;
    int visible_length;
    std::string_view allowed;
    std::string script;
    std::string result;
  };
  const Case cases[] = {
      // The cursor starts after the text; insert mode.
      {"abc", 10, 5, kLetters, "key d\nkey Enter", "abcd"},
      {"abc", 10, 5, kLetters, "key d\nkey End\nkey Home\nkey Del\nkey Enter", "bcd"},
      // A full buffer: typing at the start pushes the last character out.
      {"abcde", 5, 5, kLetters, "key Home\nkey x\nkey Enter", "xabcd"},
      // At the last position the cursor stays and overwrites in turn.
      {"abcd", 5, 5, kLetters, "type xyz\nkey Enter", "abcdz"},
      {"abc", 10, 5, kLetters, "key Backspace\nkey Left\nkey Backspace\nkey Enter", "b"},
      {"abc", 10, 5, kLetters, "key Home\nkey Backspace\nkey Enter", "abc"},
      {"abc", 10, 5, kLetters, "key Home\nkey Ins\nkey z\nkey Enter", "zbc"},
      {"ab", 3, 3, kLetters, "key Right\nkey Right\nkey Right\nkey Del\nkey Enter", "ab"},
      {"abc", 3, 3, kLetters, "key Del\nkey Enter", "ab"},  // at the end: the last blanked
      // Only allowed characters; letters upper-cased for an upper-case list.
      {"", 6, 6, "-0123456789", "type a1b-2\nkey Enter", "1-2"},
      {"", 5, 5, "ABC", "type abdC\nkey Enter", "ABC"},
      // A text longer than the field is cut to it.
      {"abcdefgh", 4, 2, kLetters, "key Enter", "abcd"},
      // Scrolled: a field of 10 showing 3.
      {"abcdefgh", 10, 3, kLetters, "key Home\nkey Right\nkey Right\nkey Right\nkey x\nkey Enter",
       "abcxdefgh"},
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.script);
    const EditedText edited = f.dialogs.EditField(100, 100, c.max_length, c.visible_length,
                                                  c.allowed, FieldExitKeys, c.initial, 0);
    EXPECT_EQ(edited.text, c.result) << c.initial << " / " << c.script;
    EXPECT_EQ(edited.key, kcEnter);
  }
}

TEST(EditField, EndsOnItsExitKeysOrEnterAndKeepsTheInsertMode) {
  ScreenFixture f("key x\nkey Esc\nkey Ins\nkey F10\nkey Enter\nclick 200 60\n");
  Dialogs& d = f.dialogs;
  const auto edit = [&d](const KeySet& exit_keys) {
    const EditedText edited = d.EditField(100, 100, 10, 10, kLetters, exit_keys, "abc", 0);
    return std::pair<std::string, int>(edited.text, edited.key);
  };
  EXPECT_EQ(edit(FieldExitKeys), (std::pair<std::string, int>("abcx", kcEsc)));
  // F10 is not an exit key here; Enter always is.
  EXPECT_EQ(edit(KeySet{}), (std::pair<std::string, int>("abc", kcEnter)));
  EXPECT_FALSE(d.InsertMode);
  // A click on a list row ends a field that takes mouse exits.
  f.keys.AddZoneColumn(150, 50, 300, 8, kcItem1, kcItem1 + 4);
  EXPECT_EQ(edit(FieldExitKeysMouse), (std::pair<std::string, int>("abc", kcItem1 + 1)));
}

TEST(EditNumber, KeepsTheInitialValueForAnythingButANumberInRange) {
  struct Case {
    int width, low, high, initial;
    std::string script;
    int result;
  };
  const Case cases[] = {
      {2, 0, 60, 5, "key Backspace\ntype 75\nkey Enter", 5},
      {2, 0, 60, 5, "key Backspace\ntype -\nkey Enter", 5},
      {2, 0, 60, 5, "key Backspace\ntype 60\nkey Enter", 60},
      {2, 0, 60, 5, "key Backspace\nkey Enter", 5},             // empty
      {3, 0, 60, 5, "key Backspace\ntype 1-2\nkey Enter", 5},   // not a number
      {3, 100, 0, 5, "key Backspace\ntype 50\nkey Enter", 50},  // bounds swapped
      {3, -10, 10, 5, "key Backspace\ntype -7\nkey Enter", -7},
      {9, 0, 999999, 5, "type 12345\nkey Enter", 512345},  // width 9 becomes 6
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.script);
    EXPECT_EQ(
        f.dialogs.EditNumber(100, 100, c.width, c.low, c.high, FieldExitKeysMouse, c.initial, 0)
            .value,
        c.result)
        << c.script;
  }
}

TEST(PickDrive, ChoosesAmongTheListedDrives) {
  struct Case {
    std::string_view local, network;
    char current;
    std::string script;
    char result;
    KeyCodeValue code;
  };
  const Case cases[] = {
      {"ABC", "FG", 'C', "key Right\nkey Right\nkey Enter", 'G', kcEnter},
      {"ABC", "FG", 'C', "key f", 'F', kcEnter},  // a typed letter chooses at once
      {"ABC", "FG", 'C', "key x\nkey Right\nkey Esc", 'C', kcEsc},
      {"CBA", "AG", 'C', "key Left\nkey Left\nkey Left\nkey Enter", 'A', kcEnter},
      {"ABCDEFGH", "", 'H', "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Enter", 'C',
       kcEnter},
      {"ABC", "", 'Q', "key Enter", 'A', kcEnter},  // not listed: starts on the first
      {"", "", 'C', "key Enter", 'C', kcEnter},
      {"ABC", "", 'B', "key F10", 'B', kcF10},
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.script);
    f.settings.record.LocalDrives = c.local;
    f.settings.record.NetworkDrives = c.network;
    const PickedDrive picked = f.dialogs.PickDrive(300, 100, c.current);
    EXPECT_EQ(picked.drive, c.result) << c.local << " " << c.script;
    EXPECT_EQ(picked.key, c.code) << c.script;
  }
}

TEST(AskYesNo, AnswersWithItsLettersEnterAndTheArrowsAndIgnoresEsc) {
  struct Case {
    bool default_yes;
    std::string script;
    bool result;
  };
  const Case cases[] = {
      {false, "key Enter", false},
      {true, "key Enter", true},
      {false, "key y", true},
      {true, "key n", false},
      {true, "key Esc\nkey x\nkey Enter", true},
      {false, "key Left\nkey Enter", true},
      {true, "key Right\nkey Right\nkey Enter", false},
      {false, "click 320 105", true},  // the Yes button at (316, 100)
      {true, "click 390 105", false},  // No, 56 pixels further right
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.script);
    EXPECT_EQ(f.dialogs.AskYesNo(316, 100, c.default_yes), c.result) << c.script;
    EXPECT_EQ(f.keys.Zones().Count(), 0u);
  }
}

TEST(MessageBox, ShowsItsLinesBeepsWaitsForContinueAndPutsTheScreenBack) {
  ScreenFixture f("key Space\nkey c\nkey Enter\n");
  Dialogs& d = f.dialogs;
  const pc::Frame before = f.Screen();
  d.ShowNotFound("SCAN.EXE");
  EXPECT_EQ(f.Screen().pixels, before.pixels);
  const auto& t = f.host.texts;
  for (const char* line : {"Sorry, but I can't do that.", "SCAN.EXE is not in the specified",
                           "directory or DOS search path.", "Continue"}) {
    EXPECT_NE(std::find(t.begin(), t.end(), line), t.end()) << line;
  }
  EXPECT_EQ(f.host.tones, std::vector<unsigned>{1000});
  // The Space was not an answer; "c" was. Enter is left for the next box.
  d.ShowDosError(5);
  EXPECT_NE(std::find(t.begin(), t.end(), "File access denied (5)"), t.end());
  EXPECT_EQ(f.Screen().pixels, before.pixels);
}

}  // namespace
}  // namespace korvane::screen
