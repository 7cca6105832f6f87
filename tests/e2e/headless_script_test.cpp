#include <gtest/gtest.h>

#include "support/process.h"

namespace korvane::test {
namespace {

TEST(HeadlessScript, AScriptErrorIsReportedWithItsLineAndTheProgramDoesNotStart) {
  TempDir dir;
  WriteFile(dir / "keys.txt", "key F1\n# fine so far\nkey F13\nwait soon\n");
  const auto r = RunProcess(BinPath("korvane"), {"--headless", "--keys", "keys.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("keys.txt:3: not a key: F13"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("keys.txt:4: not a duration"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  const auto missing =
      RunProcess(BinPath("korvane"), {"--headless", "--keys", "nope.txt"}, dir.path());
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("nope.txt"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
