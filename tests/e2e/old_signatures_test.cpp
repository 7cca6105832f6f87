// A timer's run with signatures over seven days old: both engines warn, and a run that
// found nothing and scanned everything ends with a status of its own, so that the
// service fails and the old signatures are seen; a finding still says more.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "support/process.h"
#include "support/scripted_clamd.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSignaturesOldStatus = 6;
constexpr int kInfectedSeenStatus = 4;

// A date `days` ago as the engines word it ("Sat Nov 14 09:32:02 2026").
std::string DaysAgo(int days) {
  const std::time_t then = std::time(nullptr) - days * 86400L;
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", std::localtime(&then));
  return text;
}

class OldSignatures : public ::testing::Test {
 protected:
  OldSignatures() {
    for (const char* folder : {"home/docs", "data", "programs", "start", "db"}) {
      fs::create_directories(root_ / folder);
    }
    for (const char* name : {"SCAN.EXE", "NETSCAN.EXE", "CLEAN.EXE"}) {
      fs::create_symlink(BinPath("korvane-clamav"), root_ / ("programs/" + std::string(name)));
    }
    WriteFile(root_ / "home/docs/letter.txt", "Dear Ann,\n");
    // An unofficial signature file 30 days old: its date is the database's.
    WriteFile(root_ / "db/test.ndb", TestStringSignature());
    const std::time_t then = std::time(nullptr) - 30 * 86400L;
    const utimbuf times{then, then};
    utime((root_ / "db/test.ndb").c_str(), &times);
  }

  ProcessResult Timer(const std::string& servers) {
    std::vector<std::string> env = {"PATH=" + (root_ / "programs") + ":/usr/bin:/bin",
                                    "HOME=" + (root_ / "home"), "XDG_DATA_HOME=" + (root_ / "data"),
                                    "KORVANE_CLAMAV_DATABASE=" + (root_ / "db"),
                                    "KORVANE_CLAMD_CONF=" + (root_ / "none")};
    if (!servers.empty()) env.push_back("KORVANE_CLAMD=" + servers);
    return RunProcess(BinPath("korvane"), {"--headless", "--data-home", "/AUTO=A,QUIT"},
                      root_ / "start", env);
  }

  TempDir root_;
};

TEST_F(OldSignatures, ARunThatFoundNothingWithOldSignaturesFailsOnBothEnginesAndAFindingWins) {
  ClamdScript script;
  script.version = "ClamAV 1.4.6/27000/" + DaysAgo(30);
  script.answer = [](const std::string& bytes) {
    return bytes.rfind(TestString(), 0) == 0 ? std::string("Test.Sig FOUND") : "OK";
  };
  ScriptedClamd server(script);
  const struct {
    std::string engine;
    std::string servers;
    std::string warning;
  } engines[] = {
      {"clamscan", "", "Warning: the signature database is 30 days old; run freshclam."},
      {"clamd", server.Unix(),
       "Warning: the signatures of clamd at " + server.Unix() +
           " are 30 days old; update them on the server."},
  };
  for (const auto& engine : engines) {
    SCOPED_TRACE(engine.engine);
    fs::remove(root_ / "home/docs/GAME.COM");
    const ProcessResult clean = Timer(engine.servers);
    EXPECT_EQ(clean.exit_code, kSignaturesOldStatus) << clean.out << clean.err;
    EXPECT_NE(clean.out.find(engine.warning), std::string::npos) << clean.out;

    WriteFile(root_ / "home/docs/GAME.COM", TestString());
    const ProcessResult found = Timer(engine.servers);
    EXPECT_EQ(found.exit_code, kInfectedSeenStatus) << found.out << found.err;
    EXPECT_NE(found.out.find("GAME.COM  infected"), std::string::npos) << found.out;
  }
}

}  // namespace
}  // namespace korvane::test
