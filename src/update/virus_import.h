#pragma once
// The import of the scanner's virus catalogue (VIRLIST.TXT) into a new virus
// list, and the rewrite of the configuration file with it. Imported records go
// to a scratch file of 67-byte records in the order they are read; an index of
// their numbers gives the name order. The order is that of a binary insertion
// of each name as it is read (a name goes before the names equal to it, unless
// it is not below any name read so far: then it goes behind them), but it is
// found by one sort when the catalogue is read, from the names kept in memory:
// inserting into the index and reading each compared name back from the scratch
// file made a long catalogue's import many times slower than reading it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/config_record.h"
#include "base/text/dos_file.h"
#include "base/virus_record.h"
#include "pc/dos/dos.h"

namespace korvane::update {

// Records imported behind the 30 built-in ones, so that the list never exceeds 16000.
inline constexpr std::uint16_t kMaxImported = 15970;

struct ImportSettings {
  bool IncludeAllViruses = false;      // also entries without "CLEAN"
  bool IncludeExtinctViruses = false;  // also entries marked "*"
};

// What one catalogue line behind the header is.
enum class LineKind {
  kEnd,           // "TOTAL": the list ends here
  kContinuation,  // starts with a tab or a blank: skipped at once
  kFiltered,      // an entry the settings leave out
  kEntry,         // an entry to import (unless its name is a built-in one)
};

struct CatalogueLine {
  LineKind kind = LineKind::kFiltered;
  VirusRecord record;  // for kEntry
};

// Reads one line (as read from the file, at most 255 characters) by its columns.
CatalogueLine ReadCatalogueLine(std::string_view line, const ImportSettings& settings);
// An entry line (neither continuation nor end) whose name column holds the
// identifier's "[" outside any parenthesised remark: one the reader makes sense
// of, whatever the settings leave out.
bool NamesAnIdentifier(std::string_view line);

enum class ListImport {
  kImported,
  kMissing,       // the file cannot be opened for reading
  kNotVirusList,  // no "V V V" line: the file is something else (or empty)
  kNoEntry,       // no line behind the header is an entry with its identifier
};

// The update run's progress display.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void ShowCount(unsigned n) = 0;
  virtual void ShowImportedName(std::string_view name) = 0;
  virtual void Pause(unsigned ms) = 0;
  // Now and then during a long read: the break chord is looked for.
  virtual void BetweenBlocks() {}
};

class VirusImport {
 public:
  VirusImport();

  // Fills `scratch` (open, empty), the index and ImportedCount from the
  // catalogue at `path`. A catalogue none of whose entry lines names an
  // identifier is refused: it was written in some other form, and a list of the
  // built-in records alone would replace the user's.
  ListImport ImportVirusList(pc::Dos& dos, std::string_view path, text::DosFile& scratch,
                             const ImportSettings& settings, ImportProgress& progress);
  // The name matches none of the 30 built-in names (upper case, trimmed).
  bool IsNewVirusName(const VirusRecord& record) const;
  // Writes `record` as scratch record `n` (records reach the file in blocks;
  // WriteScratchBlock writes what is left) and notes its name for the index;
  // `n` records are there already.
  void AddImportedVirus(text::DosFile& scratch, const VirusRecord& record, std::uint16_t n);
  void WriteScratchBlock(text::DosFile& scratch);
  // Fills VirusIndex from the noted names.
  void SortVirusIndex();
  std::string_view ReadImportedName(std::uint16_t n) const { return ImportedNames[n].view(); }
  // The new record number of `name` among the imported ones (31 on), or 1.
  std::uint16_t FindImportedVirus(std::string_view name) const;
  // Writes the configuration file at `path` anew: the header, the built-in
  // records, the imported ones in name order. The new file replaces the old
  // one only once it is whole. A selection beyond the built-in records follows
  // `old_clean_name` into the new list.
  void WriteNewVirusList(pc::Dos& dos, std::string_view path, ConfigRecord& header,
                         std::string_view old_clean_name, text::DosFile& scratch,
                         ImportProgress& progress) const;

  std::uint16_t ImportedCount = 0;
  // Entry k (from 1) at [k - 1]: the scratch record of the k-th name in order.
  std::vector<std::uint16_t> VirusIndex;
  // The name of each scratch record, by record number.
  std::vector<text::FixedString<24>> ImportedNames;
  std::array<VirusRecord, BuiltInVirusCount> BuiltIns{};

 private:
  // The built-in names as IsNewVirusName compares them.
  std::array<std::string, BuiltInVirusCount> builtin_names_;
  // Records inserted but not yet in the scratch file, from record pending_first_ on:
  // one write per block instead of one per record.
  static constexpr std::size_t kScratchBlock = 256;
  std::vector<std::uint8_t> pending_;
  std::uint16_t pending_first_ = 0;
  // By record number: the name went behind the names equal to it.
  std::vector<bool> goes_behind_;
  // The record with the greatest name so far.
  std::uint16_t greatest_ = 0;
};

}  // namespace korvane::update
