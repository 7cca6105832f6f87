#pragma once
// The Clean Up queue an unattended run leaves for the next start, as the file in
// the user's data folder keeps it: the entries as the scanner printed them, the
// folders of the drives they name (a later start may map its drives otherwise),
// when the scan started and how many infected files it reported.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "scan/clean_up_queue.h"

namespace korvane {

// Its name in the data folder.
inline constexpr std::string_view kKeptQueueName = "CLEANUP.QUE";

struct KeptQueue {
  pc::DateTime scanned;   // when the scan started
  std::size_t found = 0;  // the queued entries and those past the queue's capacity
  std::vector<std::pair<char, std::string>> drives;  // (letter, host folder)
  std::vector<CleanUpEntry> entries;
};

// The queue of the scan that started at `scanned`, with the folder of every drive
// its entries name.
KeptQueue KeepQueue(const CleanUpQueue& queue, const pc::DateTime& scanned,
                    const pc::DriveMap& drives);

// The file's text, and the queue read back from it; nothing when it is no such text.
std::string KeptQueueText(const KeptQueue& kept);
std::optional<KeptQueue> ReadKeptQueue(std::string_view text);

// The entries as the drives of this start name them: an entry whose drive names
// the same folder stays as it is, and so does an alias (the disinfector's table
// names its file whatever the drives); any other is named again from its host
// path. One that no drive names in 64 characters is `unreachable`.
struct ReachedQueue {
  CleanUpQueue queue;
  std::vector<CleanUpEntry> unreachable;
};
ReachedQueue ReachWithDrives(const KeptQueue& kept, const pc::Dos& dos);

}  // namespace korvane
