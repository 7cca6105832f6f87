// korvane-clamav under its own name, and korvane-quarantine: the records of the
// quarantine that Clean Up uses listed (without a KORVANE.CFG, the data folder's),
// and a file put back by its record's number. Both say which quarantine they read.

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "clamav/bridge_texts.h"
#include "clamav/flows.h"
#include "clamav/names.h"
#include "clamav/quarantine.h"
#include "common/config_folder.h"
#include "common/report.h"

namespace outside {

namespace {

// A quarantine someone else could write is neither listed nor restored from.
bool Refused(const std::string& command, const Quarantine& quarantine) {
  const std::string why = quarantine.Problem();
  if (why.empty()) return false;
  std::fprintf(stderr, "%s: %s\n", command.c_str(),
               texts::QuarantineRefused(PlainLine(why)).c_str());
  return true;
}

}  // namespace

int ListQuarantine(const std::string& command) {
  const Quarantine quarantine(ListedQuarantineFolder());
  if (Refused(command, quarantine)) return 1;
  const auto records = quarantine.Records();
  const std::string folder = PlainLine(quarantine.folder());
  Report::Say(records.empty() ? texts::EmptyQuarantine(folder) : texts::ListedQuarantine(folder));
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Every field as the path is shown: a record's bytes never reach the terminal raw.
    const QuarantineRecord& r = records[i];
    Report::Say(std::to_string(i + 1) + "  " + PlainLine(r.time) + "  [" + PlainLine(r.id) + "]  " +
                PlainLine(r.original) + (r.restored ? texts::kRestoredMark : ""));
  }
  return 0;
}

int RestoreFromQuarantine(const std::string& command, const std::string& number_text) {
  const bool digits = !number_text.empty() && number_text.size() <= 9 &&
                      std::all_of(number_text.begin(), number_text.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c)) != 0;
                      });
  if (!digits) {
    std::fprintf(stderr, "%s\n", texts::NoRecordNumber(command, PlainLine(number_text)).c_str());
    return 2;
  }
  const std::size_t number = std::stoul(number_text);
  Quarantine quarantine(ListedQuarantineFolder());
  if (Refused(command, quarantine)) return 1;
  const auto records = quarantine.Records();
  const std::string why = quarantine.Restore(number);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: %s.\n", command.c_str(), PlainLine(why).c_str());
    return 1;
  }
  Report::Say(
      texts::Restored(PlainLine(records[number - 1].original), PlainLine(quarantine.folder())));
  return 0;
}

}  // namespace outside
