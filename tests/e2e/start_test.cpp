#include <gtest/gtest.h>

#include "support/process.h"

namespace korvane::test {
namespace {

TEST(HostOptions, UnknownOptionIsAUsageError) {
  TempDir dir;
  const auto r = RunProcess(BinPath("korvane"), {"--headless", "--frobnicate"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("unknown option: --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
