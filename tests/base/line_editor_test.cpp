/*
 * Drives LineEditor through a table of key sequences and checks DecodeKeyWord against a table of
 * key words. Each editor case sets capacity, visible width, accepted characters, initial text and
 * starting insert mode. It feeds keys through Take, then checks the text without trailing blanks,
 * the full-capacity buffer, the visible slice, the cursor column within it and the insert mode
 * afterwards. Key, Char, Typed and operator+ only build the key sequences.
 */
#include "base/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {

using namespace keys;
namespace {



// A key as the editor takes it: a character, or an extended key with 0.
struct Key {
  std::uint8_t ch;
  KeyCodeValue code;
};
// The code is taken from KeyCodeOfChar, so typed characters are classified the same way the editor
// classifies them.
Key Char(char c) {
  return {static_cast<std::uint8_t>(c), KeyCodeOfChar(static_cast<std::uint8_t>(c))};
}
// Backspace carries 8 as its character, unlike the other extended keys, which carry 0.
constexpr Key kHomeKey{0, kcHome}, kEndKey{0, kcEnd}, kLeftKey{0, kcLeft}, kRightKey{0, kcRight},
    kInsKey{0, kcIns}, kDelKey{0, kcDel}, kBackspaceKey{8, kcBackspace};

std::vector<Key> Typed(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) keys.push_back(Char(c));
  return keys;
}
// Joins two sequences, as in the case that types a text and then presses Left.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// kUpper has no small letters, so typed small letters are turned into capitals. kMixed keeps them
// as typed. A character in neither set, such as '-' or '!', is dropped.
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr std::string_view kMixed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";

TEST(LineEditor, KeySequences) {
  struct Case {
    const char* name;
    std::size_t capacity, visible;
    std::string_view accepted;
    std::string initial;
    bool insert;
    std::vector<Key> keys;
    std::string text;    // the buffer without its trailing blanks
    std::string shown;   // the part shown
    std::size_t column;  // the cursor within it
    bool insert_after;
  };
  // In "the cursor stops on the last cell", typing ABCDE into three cells fills A and B, then C, D
  // and E each overwrite cell 3, giving "ABE" at column 2. In "Backspace scrolls back", the view
  // starts at D. Three Lefts put the cursor on D at column 0, and Backspace removes C, so the view
  // starts at the second index and still shows "DEF ".
  const std::vector<Case> cases = {
      {"starts behind the text", 8, 8, kUpper, "AB", true, {}, "AB", "AB      ", 2, true},
      {"all blank starts at 1", 8, 8, kUpper, "", true, {}, "", "        ", 0, true},
      {"small letters become capitals", 8, 8, kUpper, "", true, Typed("ab1"), "AB1", "AB1     ", 3,
       true},
      {"a field with small letters keeps them", 8, 8, kMixed, "", true, Typed("aB"), "aB",
       "aB      ", 2, true},
      {"characters not accepted are dropped", 8, 8, kUpper, "", true, Typed("A-B!"), "AB",
       "AB      ", 2, true},
      {"insert pushes the rest right",
       6,
       6,
       kUpper,
       "ABCD",
       true,
       {kHomeKey, Char('X')},
       "XABCD",
       "XABCD ",
       1,
       true},
      {"overwrite replaces",
       6,
       6,
       kUpper,
       "ABCD",
       false,
       {kHomeKey, Char('X')},
       "XBCD",
       "XBCD  ",
       1,
       false},
      {"insert in a full field drops the last",
       4,
       4,
       kUpper,
       "ABCD",
       true,
       {kHomeKey, Char('X')},
       "XABC",
       "XABC",
       1,
       true},
      {"the cursor stops on the last cell", 3, 3, kUpper, "", true, Typed("ABCDE"), "ABE", "ABE", 2,
       true},
      {"Ins toggles the mode",
       6,
       6,
       kUpper,
       "ABCD",
       true,
       {kHomeKey, kInsKey, Char('X')},
       "XBCD",
       "XBCD  ",
       1,
       false},
      {"Backspace removes left of the cursor",
       6,
       6,
       kUpper,
       "ABCD",
       true,
       {kLeftKey, kBackspaceKey},
       "ABD",
       "ABD   ",
       2,
       true},
      {"Backspace at the start does nothing",
       6,
       6,
       kUpper,
       "ABCD",
       true,
       {kHomeKey, kBackspaceKey},
       "ABCD",
       "ABCD  ",
       0,
       true},
      {"Del removes under the cursor",
       6,
       6,
       kUpper,
       "ABCD",
       true,
       {kHomeKey, kDelKey},
       "BCD",
       "BCD   ",
       0,
       true},
      {"Del on the last cell blanks it",
       4,
       4,
       kUpper,
       "ABCD",
       true,
       {kEndKey, kDelKey},
       "ABC",
       "ABC ",
       3,
       true},
      {"End goes behind the last character",
       8,
       8,
       kUpper,
       "A C",
       true,
       {kHomeKey, kEndKey},
       "A C",
       "A C     ",
       3,
       true},
      {"Right stops at the capacity",
       3,
       3,
       kUpper,
       "",
       true,
       {kRightKey, kRightKey, kRightKey, kRightKey},
       "",
       "   ",
       2,
       true},
      {"a long initial text is cut", 3, 3, kUpper, "ABCDE", true, {}, "ABC", "ABC", 2, true},
      {"the view follows the cursor right", 10, 4, kUpper, "", true, Typed("ABCDEF"), "ABCDEF",
       "DEF ", 3, true},
      {"and left", 10, 4, kUpper, "", true,
       Typed("ABCDEF") + std::vector<Key>{kLeftKey, kLeftKey, kLeftKey, kLeftKey}, "ABCDEF", "CDEF",
       0, true},
      {"Home shows the start",
       10,
       4,
       kUpper,
       "ABCDEF",
       true,
       {kHomeKey},
       "ABCDEF",
       "ABCD",
       0,
       true},
      {"End shows the end",
       10,
       4,
       kUpper,
       "ABCDEF",
       true,
       {kHomeKey, kEndKey},
       "ABCDEF",
       "DEF ",
       3,
       true},
      {"Backspace scrolls back",
       10,
       4,
       kUpper,
       "ABCDEF",
       true,
       {kLeftKey, kLeftKey, kLeftKey, kBackspaceKey},
       "ABDEF",
       "DEF ",
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditor editor(c.capacity, c.visible, c.accepted, c.initial);
    bool insert = c.insert;
    // `insert` is passed by reference, so an Ins key in the sequence flips it and insert_after can
    // check the result.
    for (const Key& k : c.keys) editor.Take(k.ch, k.code, insert);
    EXPECT_EQ(editor.Text(), c.text);
    // The buffer always keeps its full capacity, padded with blanks, whatever the text length.
    EXPECT_EQ(editor.Buffer().size(), c.capacity);
    EXPECT_EQ(editor.Shown(), c.shown);
    EXPECT_EQ(editor.CursorColumn(), c.column);
    EXPECT_EQ(insert, c.insert_after);
  }
}

TEST(DecodeKeyWord, BothKeyboardsAndEveryKind) {
  struct Case {
    std::uint16_t word;
    std::uint8_t ch;
    KeyCodeValue code;
  };
  // The word 0x48E0 decodes the same as 0x4800. 0x00E0 is a typed character with ch 0xE0. 0x0100
  // matches no listed key and yields kcNone.
  const Case cases[] = {
      {0x3B00, 0, kcF1},       {0x4400, 0, kcF10},     {0x2F00, 0, kcAltV},
      {0x7700, 0, kcCtrlHome}, {0x4800, 0, kcUp},      {0x48E0, 0, kcUp},  // grey Up
      {0x53E0, 0, kcDel},      {0x1C0D, 13, kcEnter},  {0x0E08, 8, kcBackspace},
      {0x011B, 27, kcEsc},     {0x0231, '1', kcDigit}, {0x1E61, 'a', kcChar},
      {0x2E03, 3, kcControl},  {0x00E0, 0xE0, kcChar},  // typed with Alt and the keypad
      {0x0100, 0, kcNone},                              // not a listed extended key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const keys::Key key = DecodeKeyWord(c.word);
    EXPECT_EQ(key.ch, c.ch);
    EXPECT_EQ(key.code, c.code);
  }
}

}  // namespace
}  // namespace korvane
