// The check every file the outside programs trust goes through, and the bridge's
// quarantine when two Clean Ups take the same file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "clamav/quarantine.h"
#include "common/trusted_file.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using outside::Distrust;

// Each case plants something at "F" and opens it relative to one folder descriptor. Only a kNone
// result comes with a valid descriptor.
TEST(TrustedFile, OnlyARegularFileOfTheUsersOwnThatNoOneElseCanWriteIsOpened) {
  TempDir dir;
  const outside::UniqueFd folder(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  // file(mode) returns a planting closure that writes "F" and then sets its mode explicitly, so
  // the umask has no effect on it.
  const auto file = [&](mode_t mode) {
    return [&dir, mode] {
      WriteFile(dir / "F", "list");
      ASSERT_EQ(chmod((dir / "F").c_str(), mode), 0);
    };
  };
  const struct {
    const char* name;
    std::function<void()> plant;
    int flags;
    Distrust expected;
  } cases[] = {
      {"own, read", file(0600), O_RDONLY, Distrust::kNone},
      {"own, appended", file(0644), O_WRONLY | O_APPEND | O_CREAT, Distrust::kNone},
      {"missing", [] {}, O_RDONLY, Distrust::kMissing},
      {"group may write", file(0620), O_RDONLY, Distrust::kOthersWrite},
      {"others may write", file(0602), O_WRONLY | O_APPEND, Distrust::kOthersWrite},
      {"a link to an own file",
       [&] {
         WriteFile(dir / "G", "list");
         ASSERT_EQ(chmod((dir / "G").c_str(), 0600), 0);
         fs::create_symlink("G", dir / "F");
       },
       O_RDONLY, Distrust::kLink},
      {"a FIFO, read", [&] { ASSERT_EQ(mkfifo((dir / "F").c_str(), 0600), 0); }, O_RDONLY,
       Distrust::kNotPlain},
      {"a FIFO, written", [&] { ASSERT_EQ(mkfifo((dir / "F").c_str(), 0600), 0); },
       O_WRONLY | O_CREAT, Distrust::kNotPlain},
      {"a folder", [&] { fs::create_directory(dir / "F"); }, O_RDONLY, Distrust::kNotPlain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing both names first removes whatever the case before left, whether a link, a FIFO or a
    // folder; removing a missing path is no error.
    fs::remove_all(dir / "F");
    fs::remove_all(dir / "G");
    c.plant();
    // The flags vary so that writing, appending and O_CREAT are refused on the same grounds as
    // reading.
    const outside::Trusted opened = outside::OpenTrustedFile(folder.get(), "F", c.flags);
    EXPECT_EQ(opened.distrust, c.expected);
    EXPECT_EQ(opened.fd.valid(), c.expected == Distrust::kNone);
  }
  // A file it makes is the user's alone, whatever the mask.
  fs::remove_all(dir / "F");
  // A zero umask would let a new file get group and other bits, so the 0600 below must come from
  // OpenTrustedFile itself. The old mask is restored before any assertion can return.
  const mode_t mask = umask(0);
  const outside::Trusted made = outside::OpenTrustedFile(folder.get(), "F", O_WRONLY | O_CREAT);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(fstat(made.fd.get(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // chown to another owner needs the super-user, so the kOtherOwner check runs only as root.
  if (geteuid() == 0) {
    // Reuses the planting closure outside the table, overwriting the F made just above.
    file(0600)();
    ASSERT_EQ(chown((dir / "F").c_str(), 65534, 65534), 0);
    EXPECT_EQ(outside::OpenTrustedFile(folder.get(), "F", O_RDONLY).distrust,
              Distrust::kOtherOwner);
  }
}

TEST(Quarantine, ACleanUpThatFindsItsFileTakenMeanwhileSaysItIsThere) {
  TempDir dir;
  const std::string path = dir / "GAME.COM";
  WriteFile(path, TestString());
  // The second Clean Up scanned the file before the first one moved it.
  const outside::UniqueFd scanned(open(path.c_str(), O_RDONLY));
  outside::Quarantine quarantine(dir / "QUARANT");
  // The first file taken into an empty quarantine gets number 1; `why` is printed on failure.
  const outside::Taken first = quarantine.Take(path, "Eicar-Test-Signature", "EICAR");
  ASSERT_EQ(first.number, 1u) << first.why;
  // Given the descriptor of what it scanned, the second Take finds that file already taken and
  // reports the earlier number instead of adding a record.
  const outside::Taken second =
      quarantine.Take(path, "Eicar-Test-Signature", "EICAR", scanned.get());
  EXPECT_TRUE(second.earlier);
  EXPECT_EQ(second.number, 1u) << second.why;
  EXPECT_EQ(quarantine.Records().size(), 1u);

  // Another file that has left that name meanwhile was never taken.
  WriteFile(path, TestString() + " ");
  const outside::UniqueFd other(open(path.c_str(), O_RDONLY));
  // After the rename, nothing at `path` is the file behind `other`, so the Take takes nothing:
  // number 0 and not earlier.
  fs::rename(path, dir / "GAME.OLD");
  const outside::Taken third = quarantine.Take(path, "Eicar-Test-Signature", "EICAR", other.get());
  EXPECT_FALSE(third.earlier);
  EXPECT_EQ(third.number, 0u);
  EXPECT_EQ(quarantine.Records().size(), 1u);
}

TEST(Quarantine, TheAliasTableIsReadOnceAndKeepsOnlyTheNewestAliasesOfEarlierRuns) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "QUARANT").c_str(), 0700), 0);
  // Earlier runs left more aliases than are kept; one alias twice, the later line wins.
  std::string table;
  // Makes 1500 distinct aliases, then repeats KV1499 with a new target as the last line.
  for (int i = 0; i < 1500; ++i)
    table += "A:\\?KV" + std::to_string(i) + "\t/old/" + std::to_string(i) + "\n";
  table += "A:\\?KV1499\t/moved/1499\n";
  WriteFile(dir / "QUARANT/ALIASES", table);
  // Sets a mode no other user can write, whatever the umask.
  ASSERT_EQ(chmod((dir / "QUARANT/ALIASES").c_str(), 0600), 0);

  outside::Quarantine scan(dir / "QUARANT");
  scan.RememberAlias("A:\\?KVNEW", "/new file");
  // A pair that is already known is not written to the table again.
  scan.RememberAlias("A:\\?KVNEW", "/new file");  // known: not written again
  const auto lines = SplitLines(ReadFile(dir / "QUARANT/ALIASES"));
  // The rewritten table holds kAliasesKept lines from earlier runs plus the one new alias.
  EXPECT_EQ(lines.size(), outside::Quarantine::kAliasesKept + 1);

  // A second Quarantine reads the table back from disk, so these lookups check what was written
  // rather than what was in memory.
  const outside::Quarantine clean_up(dir / "QUARANT");
  EXPECT_EQ(clean_up.AliasTarget("A:\\?KVNEW"), "/new file");
  EXPECT_EQ(clean_up.AliasTarget("A:\\?KV1499"), "/moved/1499");
  EXPECT_EQ(clean_up.AliasTarget("A:\\?KV1000"), "/old/1000");
  // The oldest aliases were dropped: KV0 and KV499 are gone, while KV1000 is kept.
  EXPECT_EQ(clean_up.AliasTarget("A:\\?KV0"), std::nullopt);
  EXPECT_EQ(clean_up.AliasTarget("A:\\?KV499"), std::nullopt);
}

}  // namespace
}  // namespace korvane::test
