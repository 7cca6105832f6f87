// korvane-clamav under its own name: the quarantine's records listed, and a file put
// back by its record's number.

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "clamav/bridge_texts.h"
#include "clamav/flows.h"
#include "clamav/names.h"
#include "clamav/quarantine.h"
#include "common/report.h"

namespace outside {

namespace {

// A quarantine someone else could write is neither listed nor restored from.
bool Refused(const Quarantine& quarantine) {
  const std::string why = quarantine.Problem();
  if (why.empty()) return false;
  std::fprintf(stderr, "korvane-clamav: %s\n", texts::QuarantineRefused(PlainLine(why)).c_str());
  return true;
}

}  // namespace

int ListQuarantine() {
  const Quarantine quarantine;
  if (Refused(quarantine)) return 1;
  const auto records = quarantine.Records();
  if (records.empty()) Report::Say(texts::EmptyQuarantine(PlainLine(quarantine.folder())));
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Every field as the path is shown: a record's bytes never reach the terminal raw.
    const QuarantineRecord& r = records[i];
    Report::Say(std::to_string(i + 1) + "  " + PlainLine(r.time) + "  [" + PlainLine(r.id) + "]  " +
                PlainLine(r.original) + (r.restored ? texts::kRestoredMark : ""));
  }
  return 0;
}

int RestoreFromQuarantine(const std::string& number_text) {
  const bool digits = !number_text.empty() && number_text.size() <= 9 &&
                      std::all_of(number_text.begin(), number_text.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c)) != 0;
                      });
  if (!digits) {
    std::fprintf(stderr, "%s\n", texts::NoRecordNumber(PlainLine(number_text)).c_str());
    return 2;
  }
  const std::size_t number = std::stoul(number_text);
  Quarantine quarantine;
  if (Refused(quarantine)) return 1;
  const auto records = quarantine.Records();
  const std::string why = quarantine.Restore(number);
  if (!why.empty()) {
    std::fprintf(stderr, "korvane-clamav: %s.\n", PlainLine(why).c_str());
    return 1;
  }
  Report::Say(texts::Restored(PlainLine(records[number - 1].original)));
  return 0;
}

}  // namespace outside
