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

TEST(HostChoice, WithoutADisplayOrATerminalTheShellExplainsHowToRunHeadless) {
  TempDir dir;
  const auto r = RunProcess(BinPath("korvane"), {}, dir.path(), {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("korvane --headless --keys FILE"), std::string::npos) << r.err;

  const auto t = RunProcess(BinPath("korvane"), {"--terminal"}, dir.path());
  EXPECT_EQ(t.exit_code, 2);  // standard input is not a terminal here
  EXPECT_NE(t.err.find("needs a terminal"), std::string::npos) << t.err;
}

}  // namespace
}  // namespace korvane::test
