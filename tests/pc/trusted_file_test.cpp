/*
 * Builds one path of each kind and checks the refusal that TrustedFile gives each. The paths are a
 * private file, a file others may read, group- or world-writable files, a symlink, a folder, a
 * FIFO, a missing name and, when running as root, a file owned by uid 65534.
 */
#include "pc/trusted_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/process.h"

namespace pc {
namespace {

using korvane::test::TempDir;
using korvane::test::WriteFile;
namespace fs = std::filesystem;
using Refusal = TrustedFile::Refusal;

TEST(TrustedFile, OnlyAPlainFileOfTheUserThatNoOneElseMayWriteIsTrusted) {
  TempDir dir;
  const auto file = [&](const char* name, mode_t mode) {
    WriteFile(dir / name, "contents");
    chmod((dir / name).c_str(), mode);
    return dir / name;
  };
  file("mine", 0600);
  file("readable", 0644);
  file("group-writable", 0620);
  file("writable", 0602);
  fs::create_symlink(dir / "mine", dir / "link");
  fs::create_directory(dir / "folder");
  mkfifo((dir / "pipe").c_str(), 0600);  // opening it must not wait for a writer
  // Without root the chown cannot succeed, so "theirs" is never created and is expected to be
  // missing.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(file("theirs", 0600).c_str(), 65534, 65534), 0);
  }
  struct Row {
    const char* name;
    Refusal refusal;
  };
  const Row rows[] = {
      {"mine", Refusal::kNone},
      {"readable", Refusal::kNone},
      {"group-writable", Refusal::kWritableByOthers},
      {"writable", Refusal::kWritableByOthers},
      {"link", Refusal::kNotAFile},
      {"folder", Refusal::kNotAFile},
      {"pipe", Refusal::kNotAFile},
      {"missing", Refusal::kMissing},
      {"theirs", root ? Refusal::kOtherOwner : Refusal::kMissing},
  };
  for (const Row& row : rows) {
    const TrustedFile f(dir / row.name);
    EXPECT_EQ(f.refusal(), row.refusal) << row.name;
    // fd() is non-negative exactly when ok() is true, and Why() is empty exactly then.
    EXPECT_EQ(f.fd() >= 0, f.ok()) << row.name;
    EXPECT_EQ(f.Why().empty(), f.ok()) << row.name;
  }
  const TrustedFile mine(dir / "mine");
  // "contents" is 8 bytes, and the first read gets 'c', so the descriptor starts at the beginning
  // of the file.
  EXPECT_EQ(mine.size(), 8u);
  char byte = 0;
  EXPECT_EQ(read(mine.fd(), &byte, 1), 1);
  EXPECT_EQ(byte, 'c');
}

}  // namespace
}  // namespace pc
