/*
 * Checks the 30 built-in virus entries against the marks and letters the list shows for them. Each
 * entry's characteristic bits and damage bits must convert to that text and back to the same
 * numbers. The test also checks the text fields a built-in entry gives its record. A second test
 * pins how stray, missing or extra marks and letters are read.
 */
#include "base/virus_record.h"

#include <gtest/gtest.h>

#include "base/virus_marks.h"

namespace korvane {
namespace {

// The marks and letters of the 30 built-in entries, as the list shows them.
constexpr std::pair<const char*, const char*> kShown[BuiltInVirusCount] = {
    {".X..X.....", "P"},    {".XX.X.....", "OP"},    {".XX.X.....", "FOP"},   {".XX.X.....", "OP"},
    {"X.XXXXX...", "DLOP"}, {"..X....X..", "B"},     {"..X....X..", "B"},     {"..X....X..", "B"},
    {".XX.X.....", "OP"},   {"..XXXXX...", "LOP"},   {"..X....XX.", "BDFOP"}, {"X.X....XXX", "BO"},
    {"XXXXXXX...", "LOP"},  {".XX.XXXXX.", "BDLOP"}, {"..X.XXX...", "OP"},    {"..X.XXX...", "OP"},
    {"X.X....XXX", "BDO"},  {"..X.XXX...", "OP"},    {"..X.XXX...", "P"},     {"..X....X..", "BO"},
    {"..X....XX.", "BO"},   {".XX.XXX...", "LOP"},   {"..X....X.X", "BLO"},   {"..X.XXX...", "OP"},
    {"..X.XXX...", "OP"},   {"XXX.X.....", "LOP"},   {"..X.XXX...", "OP"},    {"....X.....", "P"},
    {"....X.....", "P"},    {"XXXXXXX...", "DLOP"},
};

TEST(BuiltInVirusTable, EntriesBecomeRecordsAndShowTheirBits) {
  for (std::size_t i = 0; i < BuiltInVirusCount; ++i) {
    // Failures print i + 1, the entry's place in the list as shown, so entry 1 is index 0.
    const auto& e = BuiltInVirusTable[i];
    EXPECT_EQ(CharacteristicsToMarks(e.Characteristics), kShown[i].first) << i + 1;
    EXPECT_EQ(DamageToLetters(e.Damage), kShown[i].second) << i + 1;
    // Converting back proves the shown text loses no bit, for every entry.
    EXPECT_EQ(MarksToCharacteristics(kShown[i].first), e.Characteristics) << i + 1;
    EXPECT_EQ(LettersToDamage(kShown[i].second), e.Damage) << i + 1;
  }
  // Index 20, shown as entry 21, becomes a full record with name, id, disinfector and "NA" for the
  // size increase.
  const VirusRecord r = BuiltInVirusRecord(BuiltInVirusTable[20]);
  EXPECT_EQ(r.Name, "Ping Pong-B");
  EXPECT_EQ(r.VirusId, "[PING]");
  EXPECT_EQ(r.Disinfector, "CLEAN-UP");
  EXPECT_EQ(r.SizeIncrease, "NA");
  EXPECT_EQ(BuiltInVirusTable[3].Name, "1704/CASCADE");
  EXPECT_EQ(BuiltInVirusTable[24].Name, "SURIV03");
  EXPECT_EQ(BuiltInVirusRecord(BuiltInVirusTable[22]).VirusId, "[STONED]");
}

TEST(VirusMarks, EdgeCases) {
  EXPECT_EQ(CharacteristicsToMarks(0), "..........");
  // Only the low ten bits have a mark, so 0xFFFF shows ten X's and bits 10 to 15 are lost.
  EXPECT_EQ(CharacteristicsToMarks(0xFFFF), "XXXXXXXXXX");  // bits 10-15 never show
  // A mark at position i sets bit i. Lowercase x counts and a dash does not, so "X-X" sets bits 0
  // and 2, which is 5.
  EXPECT_EQ(MarksToCharacteristics("x"), 1);
  EXPECT_EQ(MarksToCharacteristics(""), 0);
  EXPECT_EQ(MarksToCharacteristics("..........X"), 0);  // behind the tenth: ignored
  EXPECT_EQ(MarksToCharacteristics("X-X"), 5);
  // B, O and P are bits 0x01, 0x10 and 0x20, so "pob" gives 0x31. Repeats, unknown letters and
  // spaces add nothing: "PPz b" gives 0x21.
  EXPECT_EQ(LettersToDamage("pob"), 0x31);
  EXPECT_EQ(LettersToDamage("PPz b"), 0x21);
  EXPECT_EQ(DamageToLetters(0x31), "BOP");
  EXPECT_EQ(DamageToLetters(0), "");
  // Only six letters exist, so 0xFF shows BDFLOP and two of its bits have no letter.
  EXPECT_EQ(DamageToLetters(0xFF), "BDFLOP");
}

}  // namespace
}  // namespace korvane
