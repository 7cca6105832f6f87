// The catalogue reader: line shapes, filters, sorting, duplicates and the limit.

#include "update/virus_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/text/record_bytes.h"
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
    return Import("intro\r\n V V V\r\nheader\r\n" + body, settings) == ListImport::kImported;
  }
  ListImport Import(const std::string& file, ImportSettings settings = {}) {
    test::WriteFile(dir / "VIRLIST.TXT", file);
    scratch.Assign("C:\\KORVANE.$$$");
    scratch.Rewrite();
    return import.ImportVirusList(tm.machine->dos(), "C:\\VIRLIST.TXT", scratch, settings,
                                  progress);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::uint16_t k = 1; k <= import.ImportedCount; ++k) {
      names.emplace_back(import.ReadImportedName(import.VirusIndex[k - 1]));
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
  EXPECT_EQ(import.FindImportedVirus("Charlie"), 33);
  EXPECT_EQ(import.FindImportedVirus("zulu"), 37);
  EXPECT_EQ(import.FindImportedVirus("CHARLIE"), 1);
}

// The index order of inserting each name as it is read by binary insertion
// into an index: before the names equal to it, behind them only when it is not
// below the last name in order.
std::vector<std::uint16_t> InsertedOrder(const std::vector<std::string>& names) {
  std::vector<std::uint16_t> index;
  for (std::size_t n = 0; n < names.size(); ++n) {
    const auto at = [&](std::size_t k) -> const std::string& { return names[index[k]]; };
    std::size_t place = index.size();
    if (!index.empty() && names[n] < at(index.size() - 1)) {
      place = 0;
      while (at(place) < names[n]) ++place;
    }
    index.insert(index.begin() + static_cast<std::ptrdiff_t>(place), static_cast<std::uint16_t>(n));
  }
  return index;
}

TEST_F(CatalogueImport, OrderIsThatOfInsertingEachNameAsRead) {
  // Few distinct names, so that equal ones meet in every position.
  std::mt19937 rng(11);
  std::vector<std::string> names;
  std::string body;
  for (int i = 0; i < 400; ++i) {
    names.push_back(std::string(1, "ABCab"[rng() % 5]) + (rng() % 2 ? "x" : ""));
    body += names.back() + " [" + std::to_string(i) + "] CLEAN\r\n";
  }
  ASSERT_TRUE(Run(body));
  ASSERT_EQ(import.ImportedCount, names.size());
  const std::vector<std::uint16_t> expected = InsertedOrder(names);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), import.VirusIndex.begin()));
  // The scratch file holds every record, in the order read.
  ASSERT_EQ(scratch.FileSize(), names.size() * 67u);
  std::array<std::uint8_t, 67> bytes{};
  scratch.Seek(399 * 67);
  scratch.BlockRead(bytes.data(), 67);
  EXPECT_EQ(text::FromBytes<VirusRecord>(bytes).Name, names[399]);
}

TEST_F(CatalogueImport, AFileWithoutTheMarkerLineIsNoVirusList) {
  for (const char* file : {"", "<html><body>Alpha [A] CLEAN</body></html>\r\n",
                           "V V  V\r\nheader\r\nAlpha [A] CLEAN\r\n", "v v v\r\nAlpha [A] CLEAN"}) {
    EXPECT_EQ(Import(file), ListImport::kNotVirusList) << file;
    EXPECT_EQ(scratch.FileSize(), 0u);
  }
  // The marker anywhere in a line counts; a list needs an entry behind it.
  EXPECT_EQ(Import("xV V Vx"), ListImport::kNoEntry);
  EXPECT_EQ(Import("xV V Vx\r\nheader\r\nAlpha [A] CLEAN\r\n"), ListImport::kImported);
  EXPECT_EQ(import.ImportedCount, 1);
}

TEST_F(CatalogueImport, MissingFileAndTheLimit) {
  VirusImport other;
  EXPECT_EQ(other.ImportVirusList(tm.machine->dos(), "C:\\NONE.TXT", scratch, {}, progress),
            ListImport::kMissing);
  std::string body;
  for (int i = 0; i < 15975; ++i) body += "V" + std::to_string(100000 + i) + " [X] CLEAN\r\n";
  ASSERT_TRUE(Run(body));
  EXPECT_EQ(import.ImportedCount, kMaxImported);
  EXPECT_EQ(scratch.FileSize(), kMaxImported * 67u);
}

}  // namespace
}  // namespace korvane::update
