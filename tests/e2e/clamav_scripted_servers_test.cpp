// The ClamAV bridge against clamd servers of the test's own making (they speak the
// protocol and answer as told): servers half-way through a signature update and Clean
// Up, an engine's words that look like the shell's, and runs with nothing for the
// servers to scan. No database is there: the servers need none.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "e2e/clamav_bridge_fixture.h"
#include "support/scripted_clamd.h"
#include "support/shell_watch.h"

namespace korvane::test {
namespace {

// clamd's words for a file, by its first bytes.
ClamdScript AnswersBy(std::map<std::string, std::string> answers, const std::string& signatures) {
  ClamdScript script;
  script.answer = [answers](const std::string& bytes) {
    for (const auto& [start, answer] : answers) {
      if (bytes.rfind(start, 0) == 0) return answer;
    }
    return std::string("OK");
  };
  script.version = "ClamAV 1.4.6/" + signatures + "/Sat Dec 12 09:32:02 2026";
  return script;
}

class ScriptedServers : public ClamAVBridge {
 protected:
  ProcessResult Run(const std::string& name, const std::vector<std::string>& args,
                    const std::string& servers) {
    return Bridge(name, args, {"KORVANE_CLAMD=" + servers, "KORVANE_CLAMD_TIMEOUT=20"});
  }
};

// The identifier the bridge gives a signature, from the report a scan printed.
std::string IdIn(const std::string& out) {
  std::smatch m;
  return std::regex_search(out, m, std::regex(R"(  Found \S+ (\[[^\]]+\]))")) ? m[1].str() : "";
}

TEST_F(ScriptedServers, CleanUpAsksEveryServerOfAFleetHalfWayThroughAnUpdate) {
  // Server a runs the older signatures: it finds nothing; b finds the file, and cannot
  // open another.
  ScriptedClamd older(AnswersBy({}, "27480"));
  ScriptedClamd newer(
      AnswersBy({{"EVIL", "Evil.Sig-1 FOUND"}, {"BROKEN", "Can't open ERROR"}}, "27490"));
  WriteFile(drive_ / "GAME.COM", "EVIL and more");
  WriteFile(drive_ / "GAMES/OTHER.COM", "BROKEN");
  WriteFile(drive_ / "GAMES/PLAIN.COM", "nothing");
  const std::string both = older.Unix() + "," + newer.Tcp();

  // The scan names each server's signatures.
  const ProcessResult scan = Run("SCAN.EXE", {"A:", "/SUB"}, both);
  EXPECT_NE(scan.out.find("Engine: clamd at " + older.Unix() +
                          " (ClamAV 1.4.6; signatures 27480 of Sat Dec 12 09:32:02 2026), " +
                          newer.Tcp() + " (ClamAV 1.4.6; signatures 27490 of"),
            std::string::npos)
      << scan.out;
  EXPECT_NE(
      scan.out.find("\nWarning: without AlertExceedsMax yes, an archive over a server's limits"),
      std::string::npos);
  const std::string id = IdIn(Run("SCAN.EXE", {"A:\\GAME.COM"}, newer.Unix()).out);
  ASSERT_FALSE(id.empty());

  const ProcessResult clean = Run("CLEAN.EXE", {"A:", id}, both);
  SCOPED_TRACE(clean.out);
  EXPECT_NE(clean.out.find("A:\\GAME.COM moved to quarantine as number 1"), std::string::npos);
  // A file one server found clean and the other could not open: neither answer stands.
  EXPECT_NE(clean.out.find("A:\\GAMES\\OTHER.COM  not scanned: engine error: Can't open at " +
                           newer.Tcp() + "; " + older.Unix() + " found nothing"),
            std::string::npos);
  EXPECT_EQ(clean.exit_code, 1);
  EXPECT_FALSE(fs::exists(drive_ / "GAME.COM"));
  EXPECT_EQ(QuarantinedPaths(), std::vector<std::string>{drive_ / "GAME.COM"});
}

TEST_F(ScriptedServers, AnEnginesWordsSteerNoCleanUpToAnotherFile) {
  ScriptedClamd server(AnswersBy(
      {{"a", "Can't open ERROR"}, {"b", "(H = Help) Scanning ERROR"}, {"c", "Evil.Sig-1 FOUND"}},
      "27490"));
  for (const char* name : {"A.COM", "B.COM", "C.COM"}) {
    WriteFile(drive_ / name, std::string(1, static_cast<char>(std::tolower(name[0]))));
  }
  const ProcessResult r = Run("SCAN.EXE", {"A:"}, server.Unix());
  const ShellReading reading = ReadAsTheShell(r.out);
  ASSERT_EQ(reading.queued.size(), 1u) << r.out;
  EXPECT_EQ(reading.queued[0].first, IdIn(r.out));
  EXPECT_EQ(reading.queued[0].second, "A:\\C.COM") << r.out;
  EXPECT_FALSE(reading.broken);
}

TEST_F(ScriptedServers, WhatNoEngineCanScanIsNamedAndNoDatabaseIsNeeded) {
  ScriptedClamd server(AnswersBy({}, "27490"));
  fs::create_directories(drive_ / "EMPTY");
  ASSERT_EQ(mkfifo((drive_ / "PIPE").c_str(), 0600), 0);
  const struct {
    std::string target;
    std::string line;  // the file's line; none for the empty folder
  } targets[] = {
      {"A:\\EMPTY", ""},
      {"A:\\PIPE", "A:\\PIPE  not scanned: not a regular file on disk\n"},
      {"Z:\\dev\\null", "Z:\\dev\\null  not scanned: not a regular file on disk\n"},
      {"Z:\\proc\\version", "Z:\\proc\\version  not scanned: not a regular file on disk\n"},
  };
  // The servers over each way, and clamscan with a data file.
  const struct {
    std::string servers;
    std::vector<std::string> more;
    std::string engine;
  } ways[] = {
      {server.Unix(), {}, "Engine: clamd ClamAV 1.4.6 at " + server.Unix()},
      {server.Tcp(), {}, "Engine: clamd ClamAV 1.4.6 at " + server.Tcp()},
      {"", {"/EXT", "C:\\SIGS.NDB"}, ""},
  };
  for (const auto& target : targets) {
    for (const auto& way : ways) {
      SCOPED_TRACE(target.target + " " + way.servers);
      std::vector<std::string> args = {target.target};
      args.insert(args.end(), way.more.begin(), way.more.end());
      const ProcessResult r = Run("SCAN.EXE", args, way.servers);
      EXPECT_NE(r.out.find(way.engine), std::string::npos) << r.out;
      if (target.line.empty()) {
        EXPECT_NE(r.out.find("\n0 listed: 0 clean, 0 infected, 0 not scanned.\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.exit_code, 0);
      } else {
        EXPECT_NE(r.out.find(target.line), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n1 listed: 0 clean, 0 infected, 1 not scanned.\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.exit_code, 1);
      }
    }
  }
}

TEST_F(ScriptedServers, AServerLostWithNoDatabaseLeftStopsTheScanWithOneLineAndACount) {
  // The one server crashes on a file in the middle of the tree, and clamscan has no
  // database to take over with.
  for (const bool found_before : {true, false}) {
    SCOPED_TRACE(found_before ? "a finding before the loss" : "nothing found");
    fs::remove_all(drive_ / "TREE");
    // The crash comes after more files than the server has in hand at once.
    for (const char* folder : {"TREE/A", "TREE/B", "TREE/C", "TREE/D"}) {
      fs::create_directories(drive_ / folder);
    }
    if (found_before) WriteFile(drive_ / "TREE/A/EVIL.COM", "EVIL");
    for (int i = 0; i < 100; ++i)
      WriteFile(drive_ / ("TREE/B/F" + std::to_string(i) + ".COM"), "x");
    WriteFile(drive_ / "TREE/C/KILL.COM", "KILL");
    for (int i = 0; i < 500; ++i)
      WriteFile(drive_ / ("TREE/D/F" + std::to_string(i) + ".COM"), "x");
    ClamdScript script = AnswersBy({{"EVIL", "Evil.Sig-1 FOUND"}}, "27490");
    script.stops_on = "KILL";
    ScriptedClamd server(script);
    const ProcessResult r = Bridge("SCAN.EXE", {"A:\\TREE", "/SUB"},
                                   {"KORVANE_CLAMD=" + server.Unix(), "KORVANE_CLAMD_TIMEOUT=20",
                                    "KORVANE_CLAMAV_DATABASE=" + (dir_ / "no-db")});
    EXPECT_EQ(r.exit_code, 2) << r.out;
    // One line says why and where; the files left are counted, not listed on screen.
    EXPECT_EQ(Count(r.out, "The scan stopped after A:\\TREE\\"), 1u) << r.out;
    EXPECT_NE(r.out.find(", with no server left. There is no signature database"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Count(r.out, "no server is left and clamscan cannot scan"), 0u) << r.out;
    EXPECT_LT(Count(r.out, "\n"), 20u) << r.out;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(
        r.out, counts,
        std::regex(
            R"((\d+) listed: (\d+) clean, (\d+) infected, (\d+) not scanned, (\d+) left when the scan stopped\.)")))
        << r.out;
    EXPECT_EQ(std::stoul(counts[3]), found_before ? 1u : 0u);
    EXPECT_GT(std::stoul(counts[5]), 0u);
    // The walk stopped: not all 500 files of D were looked at.
    EXPECT_LT(std::stoul(counts[1]), 600u);
    EXPECT_EQ(r.out.find("A:\\TREE\\A\\EVIL.COM  infected") != std::string::npos, found_before)
        << r.out;
  }
}

}  // namespace
}  // namespace korvane::test
