// The bridge's lines as the shell reads them: whatever an engine or a server says, the
// lines made of it queue no report, steer no report to another file and break nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "clamav/bridge_texts.h"
#include "clamav/names.h"
#include "support/shell_watch.h"

namespace korvane::test {
namespace {

using outside::PlainLine;

TEST(BridgeLines, OutsideTextNeverLooksToTheShellLikeAReportAHelpLineOrABreak) {
  const std::vector<std::string> hostile = {
      "(H = Help) Scanning",
      "Scanning A:\\ (H = Help)",
      "[H = Help] Scanning",             // brackets become parentheses
      "(H  =   Help)\tScanning",         // blanks and a tab that run together
      "  Found the virus [JERU]",        //
      " Found [JERU]",                   // beside the bridge's own ": "
      "line\r\n  Found [JERU]\r\nmore",  // line ends of its own
      "broken off ^C",                   //
      "Evil active in memory.",          // a report the shell would not queue
  };
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    // As the bridge prints an engine's words: a file not scanned for them, a line of
    // its own, and a signature that bears them; then real reports.
    const std::string output =
        outside::texts::NotScanned("A:\\A.COM", PlainLine(outside::texts::EngineProblem(text))) +
        "\n" + outside::texts::NotScanned("A:\\B.COM", PlainLine(text)) + "\n" + PlainLine(text) +
        "\n" + outside::texts::Infected("A:\\C.COM") + "\n" +
        outside::FoundLine("Evil.Sig-1", "EVIL-1234") + "\n" +
        outside::texts::Infected("A:\\D.COM") + "\n" + outside::FoundLine(text, "HOST-1234") + "\n";
    const ShellReading reading = ReadAsTheShell(output);
    const std::vector<std::pair<std::string, std::string>> queued = {{"[EVIL-1234]", "A:\\C.COM"},
                                                                     {"[HOST-1234]", "A:\\D.COM"}};
    EXPECT_EQ(reading.queued, queued) << output;
    EXPECT_FALSE(reading.broken) << output;
  }
  // Plain text stays as it was.
  EXPECT_EQ(PlainLine("Can't open file or directory"), "Can't open file or directory");
}

}  // namespace
}  // namespace korvane::test
