// The update utility's field editor and key reader, fed key words through the
// machine's keyboard; the field is drawn on the text screen.

#include "update/text_toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/machine_fixture.h"

namespace korvane::update {

using namespace keys;
namespace {

// Named key words for the keyboard queue; each grey word keeps its plain key's high byte (0x47,
// 0x48) but has 0xE0 as its low byte.
constexpr std::uint16_t kEnterWord = 0x1C0D, kEscWord = 0x011B, kHomeWord = 0x4700,
                        kGreyHomeWord = 0x47E0, kGreyUpWord = 0x48E0, kInsWord = 0x5200,
                        kBackspaceWord = 0x0E08, kLeftWord = 0x4B00;

// Each character becomes a word with a zero high byte; the cast through uint8_t keeps bytes above
// 0x7F from sign-extending into the high byte.
std::vector<std::uint16_t> Typed(std::string_view text) {
  std::vector<std::uint16_t> words;
  for (const char c : text) words.push_back(static_cast<std::uint8_t>(c));
  return words;
}

// Everything one edit leaves behind: the returned text, the key that ended it, and what the screen
// shows.
struct EditRun {
  std::string text;
  KeyCodeValue code;
  std::string row;  // the field's cells after the edit
};

// The words are queued before the toolkit exists, so the editor takes its keys only from that
// queue. The allowed set holds capitals and digits only, and lowercase input is expected to arrive
// as capitals.
EditRun Edit(const std::vector<std::uint16_t>& words, std::string_view initial,
             bool insert = false) {
  test::TempDir dir;
  test::TestMachine t(dir.path());
  for (const std::uint16_t w : words) t.machine->keyboard().Push(w);
  TextToolkit toolkit(*t.machine);
  toolkit.InsertMode = insert;
  EditRun run;
  const TextToolkit::EditedField edited = toolkit.EditTextField(
      11, 5, 8, 6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", FieldExitKeys, initial);
  run.text = edited.text;
  run.code = edited.key;
  // Reads six cells, columns 10 to 15 of text row 4, which the expectations treat as the field's
  // cells.
  for (int col = 10; col < 16; ++col) {
    run.row += static_cast<char>(t.machine->video().text().Cell(col, 4).ch);
  }
  return run;
}

// Every case starts with insert off, so insertion happens only after Ins. Esc on "AB" gives "ABX",
// so the cursor starts behind the text. In the Backspace case, Left moves onto C, so Backspace
// removes B and leaves "AC".
TEST(TextToolkitField, KeySequences) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::string initial;
    bool insert;
    std::string text;
    KeyCodeValue code;
    std::string row;
  };
  // Takes both vectors by value and returns the first one with the second appended, so the nested
  // calls build each key sequence in order.
  const auto then = [](std::vector<std::uint16_t> a, std::vector<std::uint16_t> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"typed in capitals, Enter ends", then(Typed("ab1"), {kEnterWord}), "", false, "AB1", kcEnter,
       "AB1   "},
      {"Esc ends and keeps the text", then(Typed("X"), {kEscWord}), "AB", false, "ABX", kcEsc,
       "ABX   "},
      {"overwrite from Home", then({kHomeWord}, then(Typed("Z"), {kEnterWord})), "ABC", false,
       "ZBC", kcEnter, "ZBC   "},
      {"Ins, then insert", then({kHomeWord, kInsWord}, then(Typed("Z"), {kEnterWord})), "ABC",
       false, "ZABC", kcEnter, "ZABC  "},
      {"Backspace", {kLeftWord, kBackspaceWord, kEnterWord}, "ABC", false, "AC", kcEnter, "AC    "},
      {"the grey keys count as extended", then({kGreyHomeWord}, then(Typed("Q"), {kGreyUpWord})),
       "ABC", false, "QBC", kcUp, "QBC   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditRun run = Edit(c.words, c.initial, c.insert);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.row, c.row);
  }
}

TEST(TextToolkitField, ALongTextScrollsAndIsShownFromItsStartAtTheEnd) {
  // Seven typed words and then Enter, with insert on. The text keeps all seven characters, but
  // when the edit ends the six-cell field shows only the first six.
  const EditRun run =
      Edit({0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265, 0x2166, 0x2267, kEnterWord}, "", true);
  EXPECT_EQ(run.text, "ABCDEFG");
  EXPECT_EQ(run.row, "ABCDEF");
}

TEST(TextToolkitField, TheBreakChordEndsTheProgram) {
  test::TempDir dir;
  test::TestMachine t(dir.path());
  // The chord is held as the shift state before any key is read, so the edit throws pc::Halt
  // instead of returning a field.
  t.machine->keyboard().SetShiftState(pc::kBreakChord);
  TextToolkit toolkit(*t.machine);
  EXPECT_THROW(toolkit.EditTextField(1, 1, 8, 8, "AB", FieldExitKeys, ""), pc::Halt);
}

}  // namespace
}  // namespace korvane::update
