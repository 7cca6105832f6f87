// The outside programs' descriptor walk: a stop asked for ends it where it is.

#include "common/folder_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace korvane::test {
namespace {

TEST(FolderWalk, AStopAskedDuringTheWalkEndsItBeforeItsEnd) {
  TempDir root;
  for (int folder = 0; folder < 5; ++folder) {
    const std::string path = root / ("D" + std::to_string(folder));
    std::filesystem::create_directories(path);
    for (int file = 0; file < 20; ++file) {
      WriteFile(path + "/F" + std::to_string(file) + ".COM", "x");
    }
  }
  for (const std::size_t stop_after : {0u, 1u, 30u}) {
    outside::FileChoice choice;
    choice.subfolders = true;
    std::size_t visited = 0;
    choice.stop = [&] { return visited >= stop_after; };
    EXPECT_EQ(
        outside::WalkFiles(root.path(), choice, [&](const outside::WalkEntry&) { ++visited; }), 0);
    EXPECT_EQ(visited, stop_after);
  }
  // Without a stop the whole tree is walked.
  outside::FileChoice all;
  all.subfolders = true;
  std::size_t visited = 0;
  outside::WalkFiles(root.path(), all, [&](const outside::WalkEntry&) { ++visited; });
  EXPECT_EQ(visited, 100u);
}

}  // namespace
}  // namespace korvane::test
