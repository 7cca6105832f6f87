#include "pc/dos/print_spooler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "pc/dos/dos_error.h"
#include "support/process.h"

namespace pc {
namespace {

using korvane::test::ReadFile;
using korvane::test::TempDir;
using korvane::test::WriteFile;

TEST(PrintSpooler, ASpoolerThatStopsTakingBytesOrNeverEndsIsEndedAfterTheTimeLimit) {
  const struct {
    const char* body;
    std::uint16_t write, finish;
  } cases[] = {
      {"echo $$ > pid\nexec sleep 60\n", dos_error::kWriteFault, dos_error::kWriteFault},
      {"echo $$ > pid\ncat > /dev/null\nsleep 60\n", dos_error::kNone, dos_error::kWriteFault},
      {"echo $$ > pid\ncat > printed\n", dos_error::kNone, dos_error::kNone},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "lpr", std::string("#!/bin/sh\ncd '") + dir.path() + "'\n" + c.body);
    chmod((dir / "lpr").c_str(), 0755);
    PrintJob job(dir / "lpr", /*time_limit_ms=*/300);
    // More than a socket holds, so a spooler that does not read blocks the writer.
    const std::string page(4 << 20, 'p');
    EXPECT_EQ(job.Write(page.data(), static_cast<std::uint32_t>(page.size())), c.write) << c.body;
    EXPECT_EQ(job.Finish(), c.finish) << c.body;
    // Nothing of the spooler is left running.
    const int pid = std::stoi(ReadFile(dir / "pid"));
    EXPECT_NE(kill(pid, 0), 0) << c.body;
  }
}

}  // namespace
}  // namespace pc
