/*
 * Checks the pure helpers behind the virus form and browser: the character sets offered to each
 * field, and the translation of identifiers and mark bits to and from their edited forms. Also
 * checks the rule for when a record counts as complete, and the arithmetic that picks the first
 * row shown in the browser.
 */
#include "viruslist/virus_form_values.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(VirusFormValues, CharacterSets) {
  EXPECT_EQ(VirusNameChars().size(), 94u);
  EXPECT_EQ(VirusIdChars().size(), 66u);
  EXPECT_EQ(VirusTextChars().size(), 69u);
  EXPECT_EQ(VirusNameChars().find(','), std::string_view::npos);
  EXPECT_NE(VirusNameChars().find('a'), std::string_view::npos);
  for (const char c : {',', '[', ']', 'a', 'z'}) {
    EXPECT_EQ(VirusIdChars().find(c), std::string_view::npos) << c;
  }
  EXPECT_NE(VirusTextChars().find(','), std::string_view::npos);
  EXPECT_EQ(VirusTextChars().front(), ' ');
  EXPECT_EQ(VirusTextChars().back(), '~');
}

TEST(VirusFormValues, FieldsOfferedAndTakenBack) {
  EXPECT_EQ(IdForEditing("[JERU]"), "JERU");
  EXPECT_EQ(IdForEditing("[]"), "");
  EXPECT_EQ(IdForEditing(""), "");
  // Outer blanks are trimmed while the inner ones stay. An all-blank field still gets its brackets
  // and becomes "[]".
  EXPECT_EQ(IdFromEditing("  AB C "), "[AB C]");
  EXPECT_EQ(IdFromEditing("   "), "[]");
  EXPECT_EQ(MarksForEditing(0), "");
  // Bits 2, 7 and 9 (0x0004, 0x0080, 0x0200) are set, so positions 2, 7 and 9 read X. The string
  // stops at the highest set bit, so zero gives an empty string.
  EXPECT_EQ(MarksForEditing(0x0284), "..X....X.X");

  VirusRecord r;
  // A complete record needs a non-blank name and an identifier with something between its
  // brackets; "[]" counts as missing.
  EXPECT_FALSE(RecordIsComplete(r));
  r.Name = "Added";  // the identifier never edited
  EXPECT_FALSE(RecordIsComplete(r));
  r.Name = "  ";
  r.VirusId = "[X]";
  EXPECT_FALSE(RecordIsComplete(r));
  r.Name = "Lehigh";
  EXPECT_TRUE(RecordIsComplete(r));
  r.VirusId = "[]";
  EXPECT_FALSE(RecordIsComplete(r));
}

TEST(VirusFormValues, BrowserRows) {
  struct Case {
    int cursor, count, top;
  };
  // The cursor on the fourth row where it can be; the last page full; a short
  // list from its first record.
  const Case cases[] = {{1, 30, 1},   {3, 30, 1},   {4, 30, 1}, {5, 30, 2}, {27, 30, 24},
                        {28, 30, 24}, {30, 30, 24}, {5, 5, 1},  {1, 1, 1},  {31, 31, 25}};
  // The cursor sits on the fourth row, so the top is cursor minus 3 until the last page. That page
  // shows seven rows, so with 30 records the top stops at 24.
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserTop(c.cursor, c.count), c.top) << c.cursor << " of " << c.count;
  }
  // The top moves by the step and is clamped to 1..count−6. For example, 20+6=26 clamps to 24, and
  // a 5-record list stays at 1.
  EXPECT_EQ(BrowserPageTop(1, -6, 30), 1);
  EXPECT_EQ(BrowserPageTop(20, 6, 30), 24);
  EXPECT_EQ(BrowserPageTop(10, 6, 30), 16);
  EXPECT_EQ(BrowserPageTop(1, 6, 5), 1);
}

}  // namespace
}  // namespace korvane
