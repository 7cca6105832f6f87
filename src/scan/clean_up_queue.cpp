/*
 * Queues each reported object once and hands entries back oldest first.
 */
#include "scan/clean_up_queue.h"

#include <algorithm>

namespace korvane {

void CleanUpQueue::Add(const CleanUpEntry& entry) {
  // A duplicate returns before the capacity check, so it never counts as left.
  if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) return;
  if (Full()) {
    ++left_;
    return;
  }
  entries_.push_back(entry);
}

CleanUpEntry CleanUpQueue::Take() {
  if (entries_.empty()) return {};
  CleanUpEntry first = entries_.front();
  entries_.erase(entries_.begin());
  return first;
}

}  // namespace korvane
