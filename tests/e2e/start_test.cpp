/*
 * Runs the korvane programs as child processes and checks how they refuse a bad start. The two
 * cases are an unknown option and a start folder that was deleted after the process entered it.
 * Each case expects exit code 2 and a message on standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/process.h"

namespace korvane::test {
namespace {

TEST(HostOptions, UnknownOptionIsAUsageError) {
  TempDir dir;
  const auto r = RunProcess(BinPath("korvane"), {"--headless", "--frobnicate"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("unknown option: --frobnicate"), std::string::npos);
}

TEST(HostOptions, AStartFolderThatWasRemovedIsRefusedByBothPrograms) {
  TempDir dir;
  for (const std::string program : {"korvane --headless", "korvane-update --batch"}) {
    // Started in a folder removed under it: C: must not become another folder.
    const auto r = RunProcess(
        "/bin/sh",
        {"-c", "mkdir gone && cd gone && rmdir ../gone && exec " + BinPath("") + program},
        dir.path(), {"HOME=" + dir.path()});
    EXPECT_EQ(r.exit_code, 2) << program;
    EXPECT_NE(r.err.find("started in no longer exists"), std::string::npos) << program << r.err;
    // Exactly one line on standard error: the refusal and nothing after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << program << ": " << r.err;
    // The removed folder is not made again by either program.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone")) << program;
  }
}

}  // namespace
}  // namespace korvane::test
