#include "update/virus_import.h"

#include "screen/text/record_bytes.h"
#include "screen/text/text_ops.h"
#include "update/text_lines.h"
#include "viruslist/virus_marks.h"

namespace korvane::update {
namespace {

// Columns `first`..`last` (from 1) of a line already padded to 80 or more.
std::string Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return std::string(line.substr(first - 1, last - first + 1));
}

// Blanks every parenthesised part, from "(" to the next ")" or the line's end.
void BlankParentheses(std::string& line) {
  for (std::size_t open = line.find('('); open != std::string::npos; open = line.find('(')) {
    const std::size_t close = line.find(')', open);
    const std::size_t end = close == std::string::npos ? line.size() : close + 1;
    for (std::size_t i = open; i < end; ++i) line[i] = ' ';
  }
}

std::string CompareName(std::string_view name) {
  std::string s = text::UpperCase(text::Trim(name));
  if (s.size() > 30) s.resize(30);
  return s;
}

}  // namespace

CatalogueLine ReadCatalogueLine(std::string_view raw, const ImportSettings& settings) {
  std::string line = text::PadRight(raw, 80);
  const std::string upper = text::UpperCase(line);
  if (upper.find("TOTAL") != std::string::npos) return {LineKind::kEnd, {}};
  if (line[0] == '\t' || line[0] == ' ') return {LineKind::kContinuation, {}};
  if (upper.find("CLEAN") == std::string::npos && !settings.IncludeAllViruses) return {};
  if (line[0] == '*' && !settings.IncludeExtinctViruses) return {};

  BlankParentheses(line);
  std::string field_a = Columns(line, 1, 27);
  if (field_a[0] == '*' || field_a[0] == '+') field_a.erase(0, 1);
  CatalogueLine out{LineKind::kEntry, {}};
  VirusRecord& r = out.record;
  // Without a "[" the name is empty and the identifier comes from the field's start.
  const std::size_t bracket = field_a.find('[');
  const std::size_t p = bracket == std::string::npos ? 0 : bracket + 1;  // from 1
  r.Name = text::TrimRight(field_a.substr(0, p == 0 ? 0 : p - 1));
  const std::string id_text = field_a.substr(p, 12);
  std::string id = "[" + text::Trim(text::UpperCase(id_text)) + "]";
  if (id.size() > 12) id.resize(12);
  // The copied text already ends in "]" when the identifier was written with it.
  id.pop_back();
  r.VirusId = id;
  r.Disinfector = text::Trim(text::UpperCase(Columns(line, 28, 39)));
  std::string marks;
  for (const char c : Columns(line, 40, 59)) {
    if (c != ' ') marks += c;
  }
  marks = text::UpperCase(marks);
  while (marks.size() < 10) marks += '.';
  std::uint16_t bits = 0;
  for (std::size_t k = 0; k < 10; ++k) {
    if (marks[k] == 'X') bits = static_cast<std::uint16_t>(bits | 1u << k);
  }
  r.Characteristics = bits;
  const std::string size = text::Trim(text::UpperCase(Columns(line, 60, 70)));
  r.SizeIncrease = size.empty() ? "???" : size;
  std::string damage = text::Trim(Columns(line, 71, 150));
  if (damage.size() > 30) damage.resize(30);
  r.Damage = LettersToDamage(damage);
  return out;
}

VirusImport::VirusImport() : VirusIndex(16000, 0) {
  for (std::size_t i = 0; i < BuiltIns.size(); ++i) {
    BuiltIns[i] = BuiltInVirusRecord(BuiltInVirusTable[i]);
  }
}

bool VirusImport::ImportVirusList(pc::Dos& dos, std::string_view path, text::DosFile& scratch,
                                  const ImportSettings& settings, ImportProgress& progress) {
  const pc::DosResult<pc::DosHandle> probe = dos.Open(path, pc::OpenMode::kRead);
  if (!probe.ok()) return false;
  dos.Close(probe.value);

  text::DosFile list(dos);
  list.Assign(path);
  list.Reset(pc::OpenMode::kRead);
  TextLineReader in(list);
  // The preamble ends with the "V V V" line; the column header follows it.
  for (;;) {
    const std::optional<std::string> line = in.ReadLine();
    if (!line || line->find("V V V") != std::string::npos) break;
  }
  in.ReadLine();
  ImportedCount = 0;
  std::fill(VirusIndex.begin(), VirusIndex.end(), 0);
  // The end of the file ends the list as a "TOTAL" line would.
  while (const std::optional<std::string> line = in.ReadLine()) {
    CatalogueLine entry = ReadCatalogueLine(*line, settings);
    if (ImportedCount >= kMaxImported) entry.kind = LineKind::kEnd;
    if (entry.kind == LineKind::kContinuation) continue;
    if (entry.kind == LineKind::kEntry && IsNewVirusName(entry.record)) {
      InsertSortedVirus(scratch, entry.record, ImportedCount);
      ++ImportedCount;
      progress.ShowCount(ImportedCount);
      progress.ShowImportedName(entry.record.Name.view());
    }
    progress.Pause(25);
    if (entry.kind == LineKind::kEnd) break;
  }
  list.Close();
  return true;
}

bool VirusImport::IsNewVirusName(const VirusRecord& record) const {
  const std::string name = CompareName(record.Name.view());
  for (const VirusRecord& b : BuiltIns) {
    if (CompareName(b.Name.view()) == name) return false;
  }
  return true;
}

std::string VirusImport::ReadImportedName(text::DosFile& scratch, std::uint16_t n) const {
  std::array<std::uint8_t, kVirusRecordSize> bytes{};
  scratch.Seek(static_cast<std::uint32_t>(n) * kVirusRecordSize);
  scratch.BlockRead(bytes.data(), kVirusRecordSize);
  return text::FromBytes<VirusRecord>(bytes).Name.str();
}

void VirusImport::InsertSortedVirus(text::DosFile& scratch, const VirusRecord& record,
                                    std::uint16_t n) {
  const std::string_view name = record.Name.view();
  // Entry k (from 1) of the index.
  auto at = [this](std::size_t k) -> std::uint16_t& { return VirusIndex[k - 1]; };
  auto insert_at = [&](std::size_t k) {
    for (std::size_t j = n; j >= k; --j) at(j + 1) = at(j);
    at(k) = n;
  };
  if (n == 0) {
    at(1) = 0;
  } else if (name >= ReadImportedName(scratch, at(n))) {
    at(n + 1) = n;  // a name equal to the last goes after it
  } else if (name <= ReadImportedName(scratch, at(1))) {
    insert_at(1);
  } else {
    std::size_t lo = 1;
    std::size_t hi = n;
    do {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (ReadImportedName(scratch, at(mid)) >= name) {
        hi = mid;
      } else {
        lo = mid;
      }
    } while (hi - lo >= 2);
    insert_at(hi);
  }
  const auto bytes = text::ToBytes(record);
  scratch.Seek(static_cast<std::uint32_t>(n) * kVirusRecordSize);
  scratch.BlockWrite(bytes.data(), kVirusRecordSize);
}

std::uint16_t VirusImport::FindImportedVirus(text::DosFile& scratch, std::string_view name) const {
  const std::uint16_t count = ImportedCount;
  if (count == 0) return 1;
  auto name_at = [&](std::size_t k) { return ReadImportedName(scratch, VirusIndex[k - 1]); };
  if (name_at(1) == name) return BuiltInVirusCount + 1;
  if (name_at(count) == name) return static_cast<std::uint16_t>(BuiltInVirusCount + count);
  std::size_t lo = 1;
  std::size_t hi = count;
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::string mid_name = name_at(mid);
    if (mid_name == name) return static_cast<std::uint16_t>(BuiltInVirusCount + mid);
    if (std::string_view(mid_name) < name) {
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
    header.CleanVirusNumber = FindImportedVirus(scratch, old_clean_name);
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
