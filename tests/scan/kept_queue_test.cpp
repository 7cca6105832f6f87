/*
 * Checks how a Clean Up queue is kept as text and read back. The queue, the time of the scan and
 * the drive-to-folder map go through KeepQueue, KeptQueueText and ReadKeptQueue, and the round
 * trip must give the same entries, including names holding tabs, newlines or control bytes. The
 * reader must reject any text that differs from the format. ReachWithDrives maps each kept entry
 * onto the drives of a later start and counts the entries it cannot reach.
 */
#include "scan/kept_queue.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/process.h"

namespace korvane {
namespace {

// The DOS of a start whose drives are C: (the start folder), Z: and `drives`.
std::unique_ptr<pc::Dos> DosWith(const std::vector<std::pair<char, std::string>>& drives) {
  // Shared by every DOS built here; the empty callback drops anything the DOS writes out.
  static pc::Clock clock(pc::DateTime{});
  pc::DosSetup setup;
  setup.start_folder = "/tmp";
  setup.drives = drives;
  return std::make_unique<pc::Dos>(pc::MachineProfile{}, clock, setup, [](std::string_view) {});
}

// The text has eight lines: header, scan time, two drives, the count found, and three entries. A
// tab or newline inside a name or folder would add lines unless it is escaped.
TEST(KeptQueue, TheTextKeepsEveryEntryItsDriveAndTheScanWhateverTheirBytes) {
  CleanUpQueue queue;
  queue.Add({"[EICAR]", "A:\\notes.txt"});
  queue.Add({"[J%RU]", "B:\\a\tb\nc\x7f.com"});
  queue.Add({"[EICAR]", "A:\\?KV0A1B2C3D"});
  pc::DateTime scanned;
  scanned.year = 2026, scanned.month = 12, scanned.day = 10, scanned.hour = 21, scanned.minute = 5;
  const auto dos = DosWith({{'A', "/home/ann"}, {'B', "/srv/odd\tname\nhere"}});
  const KeptQueue kept = KeepQueue(queue, scanned, dos->drives());
  const std::string text = KeptQueueText(kept);
  const auto back = ReadKeptQueue(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entries, queue.Entries());
  EXPECT_EQ(back->drives, (std::vector<std::pair<char, std::string>>{
                              {'A', "/home/ann"}, {'B', "/srv/odd\tname\nhere"}}));
  // The count is taken from the queue, one for each of its three entries.
  EXPECT_EQ(back->found, 3u);
  EXPECT_EQ(back->scanned.year, 2026);
  EXPECT_EQ(back->scanned.minute, 5);
  // One line per item: no byte of a name ends a line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

// A header with the wrong number, no entry, no scan time, a last line without its newline, a bad
// escape, a missing field, a relative folder, a count that is not a number or an unknown key each
// make the whole text fail.
TEST(KeptQueue, AnythingElseIsNoQueue) {
  const std::string head = "Korvane Clean Up queue 1\nscanned\t2026-12-10T21:05:00\n";
  const std::string entry = "entry\t[EICAR]\tA:\\X.COM\n";
  ASSERT_TRUE(ReadKeptQueue(head + entry));
  for (const std::string& text : {
           std::string(),
           "Korvane Clean Up queue 2\n" + head.substr(25) + entry,
           head,                                      // no entry
           head.substr(0, 25) + entry,                // no time of the scan
           head + entry.substr(0, entry.size() - 1),  // a line cut short
           head + "entry\t[EICAR]\tA:\\%4.COM\n",     // a broken escape
           head + "entry\t[EICAR]\n",                 // a field missing
           head + "drive\tA\thome/ann\n" + entry,     // a folder that is no host path
           head + "found\tmany\n" + entry,
           head + "command\trm -rf\n" + entry,
       }) {
    EXPECT_FALSE(ReadKeptQueue(text)) << text;
  }
}

// A later start may map its drives otherwise: each entry is named for its drives.
TEST(KeptQueue, EachEntryIsNamedForTheDrivesOfTheStartThatCleansIt) {
  // A folder name of 50 letters, long enough to test reaching a deep entry through another drive.
  const std::string deep = "A:\\" + std::string(50, 'D') + "\\X.COM";
  KeptQueue kept;
  kept.drives = {{'A', "/home/ann"}};
  kept.entries = {{"[EICAR]", "A:\\notes.txt"},
                  {"[EICAR]", "A:\\?KV0A1B2C3D"},
                  {"[EICAR]", deep},
                  {"[EICAR]", "A:"}};
  const struct {
    const char* what;
    std::vector<std::pair<char, std::string>> drives;
    std::vector<std::string> targets;
    std::size_t unreachable;
  } cases[] = {
      {"the same drive A:",
       {{'A', "/home/ann"}},
       {"A:\\notes.txt", "A:\\?KV0A1B2C3D", deep, "A:"},
       0},
      {"no drive A:", {}, {"Z:\\HOME\\ANN\\NOTES.TXT", "A:\\?KV0A1B2C3D", "Z:\\HOME\\ANN"}, 1},
      {"A: another folder, the home a drive of its own",
       {{'A', "/mnt"}, {'H', "/home"}},
       {"H:\\ANN\\NOTES.TXT", "A:\\?KV0A1B2C3D", "H:\\ANN\\" + std::string(50, 'D') + "\\X.COM",
        "H:\\ANN"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own DOS, so the drive map of one case never carries over to the next.
    const ReachedQueue reached = ReachWithDrives(kept, *DosWith(c.drives));
    std::vector<std::string> targets;
    for (const CleanUpEntry& entry : reached.queue.Entries()) targets.push_back(entry.Target.str());
    EXPECT_EQ(targets, c.targets);
    EXPECT_EQ(reached.unreachable.size(), c.unreachable);
  }
}

}  // namespace
}  // namespace korvane
