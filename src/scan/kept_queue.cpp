/*
 * Saves a clean-up queue as line-based text, reads it back, and moves its entries onto the drives
 * of a later start. KeepQueue takes a snapshot of a CleanUpQueue together with the host folder of
 * each drive letter its entries name. KeptQueueText writes a header line, then the scan time, the
 * found count, one line per drive and one line per entry, with fields split by tabs and escaped by
 * Escape. ReadKeptQueue accepts only that layout and gives nothing on any line it does not know.
 * ReachWithDrives compares each saved drive folder with the current drive map and names an entry
 * again, through its host path, when its letter now points elsewhere.
 */
#include "scan/kept_queue.h"

#include <algorithm>
#include <charconv>

#include "scan/report_file.h"

namespace korvane {
namespace {

// ReadKeptQueue compares the first line of the text with this exactly.
constexpr std::string_view kFirstLine = "Korvane Clean Up queue 1";

// A field on one line: bytes below 32, 127 and "%" as "%" and two hex digits, so
// that no name can end a line or a field.
std::string Escape(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is below 32, so it is escaped too, and a tab in the output only ever separates fields; a
    // newline byte becomes "%0A" and "%" becomes "%25".
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses Escape: every "%" must be followed by two hex digits or the whole text gives nothing;
// any other byte passes through unchanged.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    const char* first = text.data() + i + 1;
    // The length test comes first so that first + 2 never points past the text; a "%4" at the very
    // end is refused.
    if (i + 2 >= text.size() || std::from_chars(first, first + 2, value, 16).ptr != first + 2) {
      return std::nullopt;
    }
    out += static_cast<char>(value);
    // Together with the loop's ++i, this moves past both digits.
    i += 2;
  }
  return out;
}

// Always returns at least one part: an empty text gives one empty part, and a trailing separator
// gives a final empty part; "a\tb\n" split on '\n' gives "a\tb" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto end = text.find(separator, start);
    // With npos, substr takes the rest of the text.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Decimal only; an empty text, trailing characters or a value out of range all give nothing.
template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "YYYY-MM-DDTHH:MM:SS", as --clock takes it.
std::string DateTimeText(const pc::DateTime& t) {
  return ZeroPad(t.year, 4) + "-" + ZeroPad(t.month, 2) + "-" + ZeroPad(t.day, 2) + "T" +
         ZeroPad(t.hour, 2) + ":" + ZeroPad(t.minute, 2) + ":" + ZeroPad(t.second, 2);
}

// The drive letter an entry names; nothing for a target without one.
std::optional<char> DriveOf(const CleanUpEntry& entry) {
  const std::string_view target = entry.Target.view();
  // "c:\X.COM" gives 'C'; a target that starts with a backslash gives nothing.
  if (target.size() < 2 || target[1] != ':') return std::nullopt;
  const char letter = target[0];
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') return letter;
  return std::nullopt;
}

// The bridge's aliases hold "?", which no name the disinfector could find holds.
bool IsAlias(const CleanUpEntry& entry) {
  return entry.Target.view().find('?') != std::string_view::npos;
}

// The host path of `target` on a drive of folder `root`.
std::string HostPathOn(const std::string& root, std::string_view target) {
  // Drops the letter and colon. "C:\DIR\F.EXE" on root "/home/d" gives "/home/d/DIR/F.EXE", and on
  // root "/" it gives "/DIR/F.EXE".
  std::string rest(target.substr(2));
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
  // Joining "/" with a rest that begins with "/" would double the slash.
  if (root == "/") return rest.empty() ? root : rest;
  return root + rest;
}

}  // namespace

KeptQueue KeepQueue(const CleanUpQueue& queue, const pc::DateTime& scanned,
                    const pc::DriveMap& drives) {
  KeptQueue kept;
  kept.scanned = scanned;
  // found also counts the reports the queue could not hold.
  kept.found = queue.Count() + queue.Left();
  kept.entries = queue.Entries();
  for (const CleanUpEntry& entry : kept.entries) {
    const auto letter = DriveOf(entry);
    // Each letter is recorded once. A letter that the drive map cannot resolve gets no line, so
    // its entries stay unchanged in ReachWithDrives.
    if (!letter || std::any_of(kept.drives.begin(), kept.drives.end(),
                               [&](const auto& drive) { return drive.first == *letter; })) {
      continue;
    }
    if (const auto root = drives.Root(*letter)) kept.drives.emplace_back(*letter, *root);
  }
  return kept;
}

std::string KeptQueueText(const KeptQueue& kept) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "scanned\t" + DateTimeText(kept.scanned) + "\n";
  text += "found\t" + std::to_string(kept.found) + "\n";
  for (const auto& [letter, folder] : kept.drives) {
    // The letter is written raw; ReadKeptQueue accepts any single character in that field.
    text += std::string("drive\t") + letter + "\t" + Escape(folder) + "\n";
  }
  for (const CleanUpEntry& entry : kept.entries) {
    text += "entry\t" + Escape(entry.VirusId.view()) + "\t" + Escape(entry.Target.view()) + "\n";
  }
  return text;
}

std::optional<KeptQueue> ReadKeptQueue(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\n');
  // Split always yields a front and a back part; an empty back means the text ended with a
  // newline.
  if (lines.empty() || lines.front() != kFirstLine || !lines.back().empty()) return std::nullopt;
  lines.pop_back();  // after the last line end
  KeptQueue kept;
  bool scanned = false;
  // Lines may come in any order. A repeated scanned or found line replaces the earlier value, and
  // an empty line has an empty kind, so it is refused.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '\t');
    const std::string_view kind = fields.front();
    if (kind == "scanned" && fields.size() == 2) {
      const auto when = pc::Clock::Parse(std::string(fields[1]).c_str());
      if (!when) return std::nullopt;
      kept.scanned = *when;
      scanned = true;
    } else if (kind == "found" && fields.size() == 2) {
      const auto found = Number<std::size_t>(fields[1]);
      if (!found) return std::nullopt;
      kept.found = *found;
    } else if (kind == "drive" && fields.size() == 3 && fields[1].size() == 1) {
      const auto folder = Unescape(fields[2]);
      // The folder must be absolute, because HostPathOn joins it to the target's path.
      if (!folder || folder->empty() || folder->front() != '/') return std::nullopt;
      kept.drives.emplace_back(fields[1][0], *folder);
    } else if (kind == "entry" && fields.size() == 3) {
      const auto id = Unescape(fields[1]);
      const auto target = Unescape(fields[2]);
      // A file cannot carry more entries than a live queue holds.
      if (!id || !target || kept.entries.size() >= CleanUpQueue::kCapacity) return std::nullopt;
      kept.entries.push_back({*id, *target});
    } else {
      return std::nullopt;
    }
  }
  // A file with no scan time or no entries counts as no queue.
  if (!scanned || kept.entries.empty()) return std::nullopt;
  // found 2 with 3 entries read gives 3.
  kept.found = std::max(kept.found, kept.entries.size());
  return kept;
}

ReachedQueue ReachWithDrives(const KeptQueue& kept, const pc::Dos& dos) {
  ReachedQueue reached;
  for (const CleanUpEntry& entry : kept.entries) {
    const auto letter = DriveOf(entry);
    // letter may be empty here; an empty optional equals no drive's letter, so the test below
    // keeps the entry.
    const auto kept_root = std::find_if(kept.drives.begin(), kept.drives.end(),
                                        [&](const auto& drive) { return drive.first == letter; });
    // The entry stays as it is when it has no letter, no saved folder for its letter, is an alias,
    // or its letter still maps to the same folder.
    if (!letter || kept_root == kept.drives.end() || IsAlias(entry) ||
        dos.drives().Root(*letter) == kept_root->second) {
      reached.queue.Add(entry);
      continue;
    }
    // A saved D: at "/mnt/a" turns "D:\X.COM" into "/mnt/a/X.COM", which the current DOS view then
    // names, possibly under another letter.
    const auto named = dos.DosPathOf(HostPathOn(kept_root->second, entry.Target.view()));
    // A name longer than the target field can hold makes the entry unreachable; it is not cut
    // short.
    if (named && named->size() <= decltype(entry.Target)::capacity()) {
      reached.queue.Add({entry.VirusId, *named});
    } else {
      reached.unreachable.push_back(entry);
    }
  }
  return reached;
}

}  // namespace korvane
