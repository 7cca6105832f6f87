// The ClamAV bridge as a clamd client: clamd servers of the test's own (a local
// socket and TCP on 127.0.0.1, signatures written here), the same tree on each way
// and on clamscan, a server stopped mid-way, and no server at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "support/clamd_suite.h"
#include "support/deep_tree.h"
#include "support/process.h"
#include "support/test_string.h"

extern char** environ;

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Counts {
  std::size_t listed = 0, clean = 0, infected = 0, not_scanned = 0;
  bool operator==(const Counts&) const = default;
};

// The last line: "N listed: C clean, I infected, S not scanned."
Counts LastLine(const std::string& out) {
  std::smatch m;
  Counts c;
  if (std::regex_search(
          out, m,
          std::regex(R"((\d+) listed: (\d+) clean, (\d+) infected, (\d+) not scanned\.\n$)"))) {
    c = {std::stoul(m[1]), std::stoul(m[2]), std::stoul(m[3]), std::stoul(m[4])};
  }
  return c;
}

// Every report is a line that ends "  infected" right above its "  Found" line.
void ExpectReportsWhole(const std::string& out) {
  EXPECT_EQ(Count(out, "  infected\n  Found "), Count(out, "  Found")) << out;
}

class ClamdBridge : public ClamdSuite {
 protected:
  void SetUp() override {
    ClamdSuite::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(dir_ / "db");
    WriteFile(dir_ / "db/test.ndb", TwoFamilySignatures());
    WriteFile(dir_ / "KORVANE.CFG", "");
    for (const char* name : {"SCAN.EXE", "CLEAN.EXE"}) {
      fs::create_symlink(BinPath("korvane-clamav"), dir_ / name);
    }
  }

  // The bridge's environment: `servers` as KORVANE_CLAMD; none: no configuration
  // either, so clamscan scans.
  std::vector<std::string> Env(const std::string& servers) const {
    std::vector<std::string> env = {"KORVANE_DRIVES=C=" + dir_.path() + ";A=" + drive_.path(),
                                    "KORVANE_CLAMAV_DATABASE=" + dir_ / "db",
                                    "KORVANE_CLAMD_CONF=" + dir_ / "no-clamd.conf",
                                    "KORVANE_CLAMD_TIMEOUT=20", "PATH=/usr/bin:/bin"};
    env.push_back("KORVANE_CLAMD=" + servers);
    return env;
  }
  ProcessResult Bridge(const std::string& name, const std::vector<std::string>& args,
                       const std::string& servers) {
    return RunProcess(dir_ / name, args, dir_.path(), Env(servers));
  }

  // `count` files in folders of 100, every 10th infected.
  void ManyFiles(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string folder = drive_ / ("D" + std::to_string(i / 100));
      if (i % 100 == 0) fs::create_directories(folder);
      WriteFile(folder + "/F" + std::to_string(i) + ".COM",
                i % 10 == 3 ? TestString() : "clean " + std::to_string(i));
    }
  }

  // Runs the scanner and calls `each_found` with the number of reports seen so far
  // as they come; returns everything it printed.
  std::string ScanWatching(const std::string& servers,
                           const std::function<void(std::size_t)>& each_found) {
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
    std::vector<std::string> words = {dir_ / "SCAN.EXE", "A:", "/SUB", "/A"};
    std::vector<std::string> env_words = Env(servers);
    for (char** e = environ; *e; ++e) env_words.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& e : env_words) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    running_ = pid;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
      each_found(Count(text, "  Found"));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
  }

  pid_t running_ = -1;  // the scanner ScanWatching runs
  int exit_code_ = -1;  // and how it ended
  TempDir dir_;         // C:, with the programs
  TempDir drive_;       // A:
};

TEST_F(ClamdBridge, EachWayFindsEachInfectedFileOnceAndNoCleanOne) {
  WriteFile(drive_ / "GAME.COM", TestString());
  WriteFile(drive_ / "README.TXT", "Nothing to see here.\r\n");
  WriteFile(drive_ / "TOOL.EXE", kSampleContent);
  fs::create_directories(drive_ / "D1/D2/D3/D4");
  WriteFile(drive_ / "D1/D2/D3/D4/DEEP.COM", TestString());
  // A path of more than 1,100 bytes.
  std::string deep = drive_.path();
  for (int i = 0; i < 9; ++i) deep += "/" + std::string(120, static_cast<char>('a' + i));
  fs::create_directories(deep);
  WriteFile(deep + "/LONG.COM", TestString());
  ASSERT_GT((deep + "/LONG.COM").size(), 1100u);
  WriteFile(drive_ / "line\nend.com", TestString());
  WriteFile(drive_ / "br[1].com", TestString());
  // Clean files whose names forge a report, on a line of their own or on one line.
  WriteFile(drive_ / "notes\nGAME.COM: Korvane.Test.Eicar FOUND", "clean");
  WriteFile(drive_ / "x: X FOUND.com", "clean");
  // Over the servers' limit, starting with the test string.
  WriteFile(drive_ / "BIG.COM", TestString() + std::string(2 << 20, '\0'));
  // Over clamd's default limits (and clamscan's), which the bridge takes for the servers'
  // without a configuration: not sent at all.
  WriteFile(drive_ / "HUGE.COM", TestString());
  fs::resize_file(drive_ / "HUGE.COM", 101u << 20);
  // A path longer than a path may be: found all the same.
  const DeepTree deep_tree(drive_ / "DEEPER");
  ASSERT_GT(WriteDeep(drive_ / "DEEPER", 20, 250, "HUGE.COM", TestString()).size(), 4096u);
  // A link to an infected file outside the tree is never followed.
  WriteFile(dir_ / "outside.com", TestString());
  fs::create_symlink(dir_ / "outside.com", drive_ / "LINK.COM");

  const struct {
    std::string servers, engine;
    Counts counts;
  } ways[] = {
      {server_->Unix(), "Engine: clamd ClamAV ", {12, 3, 7, 2}},
      {server_->Tcp(), "Engine: clamd ClamAV ", {12, 3, 7, 2}},
      {"", "Engine: clamscan ClamAV ", {12, 3, 8, 1}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.engine + way.servers);
    const ProcessResult r = Bridge("SCAN.EXE", {"A:", "/SUB", "/A"}, way.servers);
    EXPECT_NE(r.out.find(way.engine), std::string::npos) << r.out;
    if (!way.servers.empty()) {
      EXPECT_NE(r.out.find(" at " + way.servers), std::string::npos);
    }
    EXPECT_EQ(LastLine(r.out), way.counts) << r.out;
    EXPECT_EQ(Count(r.out, "  Found"), way.counts.infected);
    EXPECT_EQ(Count(r.out, "[EICAR]"), way.counts.infected - 1);
    ExpectReportsWhole(r.out);
    for (const char* shown : {"A:\\GAME.COM  infected", "A:\\TOOL.EXE  infected",
                              "A:\\D1\\D2\\D3\\D4\\DEEP.COM  infected"}) {
      EXPECT_EQ(Count(r.out, shown), 1u) << shown;
    }
    EXPECT_EQ(Count(r.out, "README.TXT"), 0u);
    EXPECT_EQ(Count(r.out, "LINK.COM"), 0u);
    if (way.counts.not_scanned == 2) {
      EXPECT_NE(r.out.find("A:\\BIG.COM  not scanned: too large"), std::string::npos);
    }
    EXPECT_NE(r.out.find("A:\\HUGE.COM  not scanned: too large"), std::string::npos);
    EXPECT_EQ(Count(r.out, "  not scanned: "), way.counts.not_scanned);
  }
}

TEST_F(ClamdBridge, AServerStoppedMidWayLeavesEveryFileAnsweredOnce) {
  ManyFiles(5000);
  TestClamd victim(TwoFamilySignatures());
  const std::string out =
      ScanWatching(victim.Unix() + "," + server_->Unix(), [&](std::size_t found) {
        if (found >= 50 && victim.Running()) victim.Kill();
      });
  EXPECT_FALSE(victim.Running()) << "the scan ended before the server was stopped";
  EXPECT_EQ(Count(out, "clamd at " + victim.Unix() + " is left out: "), 1u) << out;
  EXPECT_EQ(LastLine(out), (Counts{5000, 4500, 500, 0})) << out;
  EXPECT_EQ(Count(out, "  Found"), 500u);
  ExpectReportsWhole(out);
}

TEST_F(ClamdBridge, ARunSuspendedLongerThanTheServersReadTimeoutLosesNothing) {
  ManyFiles(3000);
  // Larger files, so that a stream is likely to be under way when the run stops.
  for (int i = 0; i < 30; ++i) {
    fs::resize_file(
        drive_ / ("D" + std::to_string(i) + "/F" + std::to_string(i * 100 + 50) + ".COM"),
        4u << 20);
  }
  // The server closes a session that sends no command for a second; the run stops
  // for three mid-scan (Ctrl-Z, a laptop's sleep), with requests under way.
  TestClamd server(TwoFamilySignatures(), "ReadTimeout 1\n");
  bool suspended = false;
  const std::string out = ScanWatching(server.Unix() + "," + server.Tcp(), [&](std::size_t found) {
    if (found < 30 || suspended) return;
    suspended = kill(running_, SIGSTOP) == 0;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(running_, SIGCONT);
  });
  ASSERT_TRUE(suspended) << out;
  EXPECT_EQ(Count(out, " is left out"), 0u) << out;
  EXPECT_EQ(LastLine(out), (Counts{3000, 2700, 300, 0})) << out;
  EXPECT_EQ(Count(out, "  Found"), 300u);
  ExpectReportsWhole(out);
}

TEST_F(ClamdBridge, WithNoServerLeftClamscanTakesOver) {
  ManyFiles(2000);
  // No server answers from the start.
  const ProcessResult r = Bridge("SCAN.EXE", {"A:", "/SUB", "/A"}, "unix:" + dir_ / "none.sock");
  EXPECT_NE(r.out.find("clamd at unix:" + dir_ / "none.sock" + " does not answer"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Engine: clamscan ClamAV "), std::string::npos);
  EXPECT_EQ(LastLine(r.out), (Counts{2000, 1800, 200, 0})) << r.out;

  // The only server stopped mid-way: clamscan scans what it did not answer.
  TestClamd victim(TwoFamilySignatures());
  const std::string out = ScanWatching(victim.Tcp(), [&](std::size_t found) {
    if (found >= 20 && victim.Running()) victim.Kill();
  });
  EXPECT_FALSE(victim.Running());
  EXPECT_NE(out.find("clamd at " + victim.Tcp() + " is left out: "), std::string::npos) << out;
  EXPECT_NE(out.find("Engine: clamscan ClamAV "), std::string::npos) << out;
  EXPECT_EQ(LastLine(out), (Counts{2000, 1800, 200, 0})) << out;
  EXPECT_EQ(Count(out, "  Found"), 200u);
  ExpectReportsWhole(out);
}

TEST_F(ClamdBridge, ABreakMidWayEndsTheScanAtOnce) {
  ManyFiles(5000);
  bool sent = false;
  const std::string out = ScanWatching(server_->Unix(), [&](std::size_t found) {
    if (found >= 20 && !sent) sent = kill(running_, SIGINT) == 0;
  });
  ASSERT_TRUE(sent);
  EXPECT_EQ(exit_code_, 3) << out;
  EXPECT_EQ(out.substr(out.size() - 3), "^C\n") << out;
  ExpectReportsWhole(out);
  // The walk stopped too, and the last line counts what was done and what was left.
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(out, counts,
                                std::regex("\n(\\d+) listed: (\\d+) clean, (\\d+) infected, "
                                           "(\\d+) not scanned, (\\d+) left when the scan "
                                           "stopped\\.\n\\^C\n$")))
      << out;
  const auto n = [&](int i) { return std::stoul(counts[i]); };
  EXPECT_LT(n(1), 5000u);
  EXPECT_EQ(n(1), n(2) + n(3) + n(4) + n(5));
  EXPECT_EQ(n(3), Count(out, "  infected\n"));
}

TEST_F(ClamdBridge, CleanUpMovesTheFilesTheServersFind) {
  WriteFile(drive_ / "GAME.COM", TestString());
  fs::create_directories(drive_ / "GAMES");
  WriteFile(drive_ / "GAMES/TOOL.EXE", kSampleContent);
  WriteFile(drive_ / "GAMES/OTHER.COM", TestString());
  for (const std::string& servers : {server_->Tcp(), server_->Unix()}) {
    const ProcessResult r = Bridge("CLEAN.EXE", {"A:", "[EICAR]"}, servers);
    EXPECT_NE(r.out.find("Engine: clamd ClamAV "), std::string::npos) << r.out;
    if (servers == server_->Tcp()) {
      EXPECT_NE(r.out.find("2 files moved to quarantine"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find("No file holding [EICAR] was found"), std::string::npos) << r.out;
    }
  }
  EXPECT_FALSE(fs::exists(drive_ / "GAME.COM"));
  EXPECT_FALSE(fs::exists(drive_ / "GAMES/OTHER.COM"));
  EXPECT_TRUE(fs::exists(drive_ / "GAMES/TOOL.EXE"));
  EXPECT_EQ(SplitLines(ReadFile(dir_ / "QUARANT/RECORDS")).size(), 2u);
}

}  // namespace
}  // namespace korvane::test
