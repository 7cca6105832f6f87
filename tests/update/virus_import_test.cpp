// The catalogue reader: line shapes, filters, sorting, duplicates and the limit.

#include "update/virus_import.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace korvane::update {
namespace {

using test::TempDir;
using test::TestMachine;

struct NoProgress : ImportProgress {
  void ShowCount(unsigned) override {}
  void ShowImportedName(std::string_view) override {}
  void Pause(unsigned) override {}
};

TEST(CatalogueLine, ShapesAndFilters) {
  const ImportSettings none;
  const ImportSettings all{true, false};
  const ImportSettings both{true, true};
  struct Case {
    const char* line;
    ImportSettings settings;
    LineKind kind;
  };
  const Case cases[] = {
      {"Total: 12 viruses", none, LineKind::kEnd},
      {"\tcontinued", none, LineKind::kContinuation},
      {"", none, LineKind::kContinuation},
      {"Other [OTH]                SCAN", none, LineKind::kFiltered},
      {"Other [OTH]                SCAN", all, LineKind::kEntry},
      {"*Gone [GON]                CLEAN-UP", none, LineKind::kFiltered},
      {"*Gone [GON]                CLEAN-UP", all, LineKind::kFiltered},
      {"*Gone [GON]                CLEAN-UP", both, LineKind::kEntry},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCatalogueLine(c.line, c.settings).kind, c.kind) << c.line;
  }
}

TEST(CatalogueLine, Columns) {
  const ImportSettings none;
  // A remark running over column 27 blanks the disinfector column's start too.
  const std::string line = "+Name [ID] (" + std::string(15, 'r') + "CLE)AN-UP   " + "X X . X" +
                           std::string(13, ' ') + std::string(11, ' ') + "fl";
  auto r = ReadCatalogueLine(line, {true, false}).record;
  EXPECT_EQ(r.Name, "Name");
  EXPECT_EQ(r.VirusId, "[ID]");
  EXPECT_EQ(r.Disinfector, "AN-UP");
  EXPECT_EQ(r.Characteristics, 0x0B);
  EXPECT_EQ(r.SizeIncrease, "???");
  EXPECT_EQ(r.Damage, 0x0C);
  // Without brackets in the identifier, and one longer than the record holds.
  r = ReadCatalogueLine("Long name [abcdefghijklmno]CLEAN", none).record;
  EXPECT_EQ(r.VirusId, "[ABCDEFGHIJ");
  EXPECT_EQ(ReadCatalogueLine("Bare JERU                  CLEAN", none).record.VirusId,
            "[BARE JERU");
}

class CatalogueImport : public ::testing::Test {
 protected:
  TempDir dir;
  TestMachine tm{dir.path()};
  VirusImport import;
  text::DosFile scratch{tm.machine->dos()};
  NoProgress progress;

  bool Run(const std::string& body, ImportSettings settings = {}) {
    test::WriteFile(dir / "VIRLIST.TXT", "intro\r\n V V V\r\nheader\r\n" + body);
    scratch.Assign("C:\\KORVANE.$$$");
    scratch.Rewrite();
    return import.ImportVirusList(tm.machine->dos(), "C:\\VIRLIST.TXT", scratch, settings,
                                  progress);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::uint16_t k = 1; k <= import.ImportedCount; ++k) {
      names.push_back(import.ReadImportedName(scratch, import.VirusIndex[k - 1]));
    }
    return names;
  }
};

TEST_F(CatalogueImport, SortsByBytesKeepsDuplicatesAndSkipsBuiltInNames) {
  ASSERT_TRUE(
      Run("mike [M] CLEAN\r\nDelta [D] CLEAN\r\n  STONED  [S] CLEAN\r\nstoned [S] CLEAN\r\n"
          "Bravo [B] CLEAN\r\nDelta [D2] CLEAN\r\nAlpha [A] CLEAN\r\nzulu [Z] CLEAN\r\n"
          "Charlie [C] CLEAN\r\n"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta", "Delta",
                                               "mike", "zulu"}));
  // Inside the list a name goes before those equal to it; only at the end after them.
  EXPECT_EQ(import.VirusIndex[3], 3);
  EXPECT_EQ(import.VirusIndex[4], 1);
  EXPECT_EQ(import.FindImportedVirus(scratch, "Charlie"), 33);
  EXPECT_EQ(import.FindImportedVirus(scratch, "zulu"), 37);
  EXPECT_EQ(import.FindImportedVirus(scratch, "CHARLIE"), 1);
}

TEST_F(CatalogueImport, MissingFileAndTheLimit) {
  VirusImport other;
  EXPECT_FALSE(other.ImportVirusList(tm.machine->dos(), "C:\\NONE.TXT", scratch, {}, progress));
  std::string body;
  for (int i = 0; i < 15975; ++i) body += "V" + std::to_string(100000 + i) + " [X] CLEAN\r\n";
  ASSERT_TRUE(Run(body));
  EXPECT_EQ(import.ImportedCount, kMaxImported);
  EXPECT_EQ(scratch.FileSize(), kMaxImported * 67u);
}

}  // namespace
}  // namespace korvane::update
