/*
 * Counts each verdict into its own field and builds the closing line from them, adding the left
 * and excluded clauses only when they are nonzero, before the closing text.
 */
#include "clamav/tally.h"

#include "clamav/bridge_texts.h"

namespace outside {

void Tally::Count(Verdict verdict) {
  switch (verdict) {
    case Verdict::kClean:
      ++clean;
      break;
    case Verdict::kInfected:
      ++infected;
      break;
    case Verdict::kNotScanned:
      ++not_scanned;
      break;
  }
}

std::string Tally::Line() const {
  std::string line = texts::Counts(listed(), clean, infected, not_scanned);
  if (left) line += texts::LeftWhenStopped(left);
  if (excluded) line += texts::Excluded(excluded);
  return line + texts::kCountsEnd;
}

}  // namespace outside
