#pragma once
// The clean-up queue: the infected objects a scan reported, in the order they
// were noticed, each to be handed to the disinfector once.

#include <cstddef>
#include <vector>

#include "base/text/fixed_string.h"

namespace korvane {

struct CleanUpEntry {
  text::FixedString<12> VirusId;  // with its square brackets, as the scanner printed it
  text::FixedString<64> Target;   // a drive ("C:") or a path

  bool operator==(const CleanUpEntry& other) const {
    return VirusId == other.VirusId && Target == other.Target;
  }
};

class CleanUpQueue {
 public:
  // The block the queue lives in holds this many entries; later reports of the
  // same scan are counted (Left), not queued.
  static constexpr std::size_t kCapacity = 150;

  void Clear() {
    entries_.clear();
    left_ = 0;
  }
  bool Empty() const { return entries_.empty(); }
  bool Full() const { return entries_.size() >= kCapacity; }
  std::size_t Count() const { return entries_.size(); }
  const std::vector<CleanUpEntry>& Entries() const { return entries_; }
  // Entries that came when the queue was full, so that they are said.
  std::size_t Left() const { return left_; }

  // Appends the entry unless the same one is queued already; a new one that comes
  // when the queue is full counts as left.
  void Add(const CleanUpEntry& entry);
  // The first entry, taken off the queue; both fields empty when there is none.
  CleanUpEntry Take();

 private:
  std::vector<CleanUpEntry> entries_;
  std::size_t left_ = 0;
};

}  // namespace korvane
