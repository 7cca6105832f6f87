#include "update/virus_import.h"

#include <algorithm>

#include "base/text/record_bytes.h"
#include "base/text/text_ops.h"
#include "base/virus_marks.h"
#include "update/text_lines.h"

namespace korvane::update {
namespace {

// Columns `first`..`last` (from 1) of a line already padded to 80 or more.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string_view TrimmedView(std::string_view s) {
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return s.substr(start, s.find_last_not_of(' ') - start + 1);
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Blanks every parenthesised part, from "(" to the next ")" or the line's end.
void BlankParentheses(std::string& line) {
  for (std::size_t open = line.find('('); open != std::string::npos; open = line.find('(')) {
    const std::size_t close = line.find(')', open);
    const std::size_t end = close == std::string::npos ? line.size() : close + 1;
    for (std::size_t i = open; i < end; ++i) line[i] = ' ';
  }
}

// Which of the two words the line holds in any case. Both hold an "L" ("TOTAL"
// ends with it, "CLEAN" has it second), so only the few places of an "L" are
// tried, found by a fast byte search, and the line is not copied.
struct LineWords {
  bool total = false;
  bool clean = false;
};
LineWords FindWords(std::string_view line) {
  const auto holds_at = [&](std::size_t l, std::size_t before, std::string_view word) {
    if (l < before || line.size() - (l - before) < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (Upper(line[l - before + k]) != word[k]) return false;
    }
    return true;
  };
  LineWords found;
  for (const char letter : {'L', 'l'}) {
    for (std::size_t l = line.find(letter); l != std::string_view::npos;
         l = line.find(letter, l + 1)) {
      found.total = found.total || holds_at(l, 4, "TOTAL");
      found.clean = found.clean || holds_at(l, 1, "CLEAN");
    }
  }
  return found;
}

std::string CompareName(std::string_view name) {
  std::string s = text::UpperCase(text::Trim(name));
  if (s.size() > 30) s.resize(30);
  return s;
}

}  // namespace

CatalogueLine ReadCatalogueLine(std::string_view raw, const ImportSettings& settings) {
  std::string line = text::PadRight(raw, 80);
  const LineWords words = FindWords(line);
  if (words.total) return {LineKind::kEnd, {}};
  if (line[0] == '\t' || line[0] == ' ') return {LineKind::kContinuation, {}};
  if (!words.clean && !settings.IncludeAllViruses) return {};
  if (line[0] == '*' && !settings.IncludeExtinctViruses) return {};

  BlankParentheses(line);
  std::string_view field_a = Columns(line, 1, 27);
  if (field_a[0] == '*' || field_a[0] == '+') field_a.remove_prefix(1);
  CatalogueLine out{LineKind::kEntry, {}};
  VirusRecord& r = out.record;
  // Without a "[" the name is empty and the identifier comes from the field's start.
  const std::size_t bracket = field_a.find('[');
  const std::size_t p = bracket == std::string_view::npos ? 0 : bracket + 1;  // from 1
  r.Name = text::TrimRight(field_a.substr(0, p == 0 ? 0 : p - 1));
  std::string id = "[" + text::UpperCase(TrimmedView(field_a.substr(p, 12))) + "]";
  if (id.size() > 12) id.resize(12);
  // The copied text already ends in "]" when the identifier was written with it.
  id.pop_back();
  r.VirusId = id;
  r.Disinfector = text::UpperCase(TrimmedView(Columns(line, 28, 39)));
  // Marks are taken in order, however they are spaced; missing ones count as ".".
  std::uint16_t bits = 0;
  std::size_t k = 0;
  for (const char c : Columns(line, 40, 59)) {
    if (c == ' ') continue;
    if (Upper(c) == 'X' && k < 10) bits = static_cast<std::uint16_t>(bits | 1u << k);
    ++k;
  }
  r.Characteristics = bits;
  const std::string_view size = TrimmedView(Columns(line, 60, 70));
  r.SizeIncrease = size.empty() ? std::string("???") : text::UpperCase(size);
  r.Damage = LettersToDamage(TrimmedView(Columns(line, 71, 150)).substr(0, 30));
  return out;
}

bool NamesAnIdentifier(std::string_view raw) {
  std::string line = text::PadRight(raw, 80);
  BlankParentheses(line);
  return Columns(line, 1, 27).find('[') != std::string_view::npos;
}

VirusImport::VirusImport() : VirusIndex(16000, 0) {
  for (std::size_t i = 0; i < BuiltIns.size(); ++i) {
    BuiltIns[i] = BuiltInVirusRecord(BuiltInVirusTable[i]);
    builtin_names_[i] = CompareName(BuiltIns[i].Name.view());
  }
}

ListImport VirusImport::ImportVirusList(pc::Dos& dos, std::string_view path, text::DosFile& scratch,
                                        const ImportSettings& settings, ImportProgress& progress) {
  const pc::DosResult<pc::DosHandle> probe = dos.Open(path, pc::OpenMode::kRead);
  if (!probe.ok()) return ListImport::kMissing;
  dos.Close(probe.value);

  text::DosFile list(dos);
  list.Assign(path);
  list.Reset(pc::OpenMode::kRead);
  TextLineReader in(list, [&progress] { progress.BetweenBlocks(); });
  ImportedCount = 0;
  // The preamble ends with the "V V V" line; the column header follows it.
  for (;;) {
    const std::optional<std::string> line = in.ReadLine();
    if (!line) {
      list.Close();
      return ListImport::kNotVirusList;
    }
    if (line->find("V V V") != std::string::npos) break;
  }
  in.ReadLine();
  std::fill(VirusIndex.begin(), VirusIndex.end(), 0);
  ImportedNames.clear();
  goes_behind_.clear();
  greatest_ = 0;
  pending_.clear();
  bool entry_seen = false;
  // The end of the file ends the list as a "TOTAL" line would.
  while (const std::optional<std::string> line = in.ReadLine()) {
    CatalogueLine entry = ReadCatalogueLine(*line, settings);
    if (ImportedCount >= kMaxImported) entry.kind = LineKind::kEnd;
    if (entry.kind == LineKind::kContinuation) continue;
    if (!entry_seen && entry.kind != LineKind::kEnd) entry_seen = NamesAnIdentifier(*line);
    if (entry.kind == LineKind::kEntry && IsNewVirusName(entry.record)) {
      AddImportedVirus(scratch, entry.record, ImportedCount);
      ++ImportedCount;
      progress.ShowCount(ImportedCount);
      progress.ShowImportedName(entry.record.Name.view());
    }
    progress.Pause(25);
    if (entry.kind == LineKind::kEnd) break;
  }
  list.Close();
  if (!entry_seen) return ListImport::kNoEntry;
  WriteScratchBlock(scratch);
  SortVirusIndex();
  return ListImport::kImported;
}

bool VirusImport::IsNewVirusName(const VirusRecord& record) const {
  const std::string name = CompareName(record.Name.view());
  return std::find(builtin_names_.begin(), builtin_names_.end(), name) == builtin_names_.end();
}

void VirusImport::AddImportedVirus(text::DosFile& scratch, const VirusRecord& record,
                                   std::uint16_t n) {
  if (pending_.empty()) pending_first_ = n;
  const auto bytes = text::ToBytes(record);
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  if (pending_.size() >= kScratchBlock * kVirusRecordSize) WriteScratchBlock(scratch);
  // A name not below every name before it goes behind its equals; any other
  // goes before them.
  const bool behind = n == 0 || record.Name.view() >= ImportedNames[greatest_].view();
  if (behind) greatest_ = n;
  if (ImportedNames.size() <= n) {
    ImportedNames.resize(n + 1u);
    goes_behind_.resize(n + 1u);
  }
  ImportedNames[n] = record.Name;
  goes_behind_[n] = behind;
}

void VirusImport::SortVirusIndex() {
  const std::size_t count = ImportedCount;
  // The first eight characters as one number decide most comparisons without
  // reaching for the names.
  struct Entry {
    std::uint64_t head;
    std::uint16_t record;
  };
  std::vector<Entry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = ImportedNames[i].view();
    std::uint64_t head = 0;
    for (std::size_t c = 0; c < 8; ++c) {
      head = head << 8 | (c < name.size() ? static_cast<std::uint8_t>(name[c]) : 0u);
    }
    entries[i] = {head, static_cast<std::uint16_t>(i)};
  }
  // Stable, so that equal names stay in the order they were read.
  std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    return ImportedNames[a.record].view() < ImportedNames[b.record].view();
  });
  std::vector<std::uint16_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].record;
  std::size_t k = 0;
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && ImportedNames[order[end]] == ImportedNames[order[first]]) ++end;
    // Of equal names, those put before their equals come first, the last read
    // foremost; then those put behind, in the order they were read.
    for (std::size_t i = end; i-- > first;) {
      if (!goes_behind_[order[i]]) VirusIndex[k++] = order[i];
    }
    for (std::size_t i = first; i < end; ++i) {
      if (goes_behind_[order[i]]) VirusIndex[k++] = order[i];
    }
    first = end;
  }
}

void VirusImport::WriteScratchBlock(text::DosFile& scratch) {
  if (pending_.empty()) return;
  scratch.Seek(static_cast<std::uint32_t>(pending_first_) * kVirusRecordSize);
  scratch.BlockWrite(pending_.data(), static_cast<std::uint32_t>(pending_.size()));
  pending_.clear();
}

std::uint16_t VirusImport::FindImportedVirus(std::string_view name) const {
  const std::uint16_t count = ImportedCount;
  if (count == 0) return 1;
  auto name_at = [&](std::size_t k) { return ReadImportedName(VirusIndex[k - 1]); };
  if (name_at(1) == name) return BuiltInVirusCount + 1;
  if (name_at(count) == name) return static_cast<std::uint16_t>(BuiltInVirusCount + count);
  std::size_t lo = 1;
  std::size_t hi = count;
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::string_view mid_name = name_at(mid);
    if (mid_name == name) return static_cast<std::uint16_t>(BuiltInVirusCount + mid);
    if (mid_name < name) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 1;
}

void VirusImport::WriteNewVirusList(pc::Dos& dos, std::string_view path, ConfigRecord& header,
                                    std::string_view old_clean_name, text::DosFile& scratch,
                                    ImportProgress& progress) const {
  if (header.CleanVirusNumber > BuiltInVirusCount) {
    header.CleanVirusNumber = FindImportedVirus(old_clean_name);
  }
  text::DosFile out(dos);
  out.Assign(path);
  out.RewriteStaged(pc::NewFileAccess::kOwnerOnly);  // it holds the password
  const auto header_bytes = text::ToBytes(header);
  out.BlockWrite(header_bytes.data(), kConfigRecordSize);
  unsigned written = 0;
  for (const VirusRecord& r : BuiltIns) {
    const auto bytes = text::ToBytes(r);
    out.BlockWrite(bytes.data(), kVirusRecordSize);
    progress.ShowCount(++written);
  }
  std::array<std::uint8_t, kVirusRecordSize> bytes{};
  for (std::size_t k = 1; k <= ImportedCount; ++k) {
    scratch.Seek(static_cast<std::uint32_t>(VirusIndex[k - 1]) * kVirusRecordSize);
    scratch.BlockRead(bytes.data(), kVirusRecordSize);
    out.BlockWrite(bytes.data(), kVirusRecordSize);
    progress.ShowCount(++written);
  }
  out.Close();
}

}  // namespace korvane::update
