// The bridge's clamd client: replies read strictly, servers found from the
// environment and the configuration, and the pool against clamd servers of the
// test's own (a local socket and TCP), one of them stopped mid-way.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <thread>

#include "clamav/clamd/clamd_choice.h"
#include "clamav/clamd/clamd_pool.h"
#include "clamav/clamd/clamd_servers.h"
#include "clamav/clamd/clamd_session.h"
#include "clamav/engine_line.h"
#include "outside/clamd_pool_run.h"
#include "support/clamd_suite.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {
namespace {

using outside::ClamdAnswer;

TEST(ClamdReply, OnlyTheRepliesOfASessionAreRead) {
  struct Case {
    const char* reply;
    bool read;
    unsigned id;
    ClamdAnswer::Kind kind;
    const char* text;
  };
  const Case cases[] = {
      {"1: stream: OK", true, 1, ClamdAnswer::kClean, ""},
      {"12: fd[7]: OK", true, 12, ClamdAnswer::kClean, ""},
      {"3: stream: Win.Test.Sample-1 FOUND", true, 3, ClamdAnswer::kInfected, "Win.Test.Sample-1"},
      {"4: fd[10]: Korvane.Test.Eicar.UNOFFICIAL FOUND", true, 4, ClamdAnswer::kInfected,
       "Korvane.Test.Eicar.UNOFFICIAL"},
      {"5: INSTREAM size limit exceeded. ERROR", true, 5, ClamdAnswer::kTooLarge,
       "over the server's stream limit"},
      {"6: fd[9]: Heuristics.Limits.Exceeded.MaxFileSize FOUND", true, 6, ClamdAnswer::kTooLarge,
       "over the server's MaxFileSize"},
      {"7: fd[9]: Can't allocate memory ERROR", true, 7, ClamdAnswer::kError,
       "Can't allocate memory"},
      // The name alone: no limit named.
      {"8: fd[9]: Heuristics.Limits.Exceeded FOUND", true, 8, ClamdAnswer::kTooLarge,
       "over one of the server's limits"},
      // A name where the server never puts one, a signature with a blank, no id.
      {"8: /home/ann/x: OK", false, 0, ClamdAnswer::kError, ""},
      {"9: stream: a: X FOUND", false, 0, ClamdAnswer::kError, ""},
      {"stream: OK", false, 0, ClamdAnswer::kError, ""},
      {"0: stream: OK", false, 0, ClamdAnswer::kError, ""},
      {"1: fd[]: OK", false, 0, ClamdAnswer::kError, ""},
      {"1: stream: FOUND", false, 0, ClamdAnswer::kError, ""},
      {"PONG", false, 0, ClamdAnswer::kError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto reply = outside::ParseClamdReply(c.reply);
    ASSERT_EQ(reply.has_value(), c.read);
    if (!reply) continue;
    EXPECT_EQ(reply->id, c.id);
    EXPECT_EQ(reply->answer.kind, c.kind);
    EXPECT_EQ(reply->answer.text, c.text);
  }
}

TEST(ClamdServers, TheListAndTheConfigurationNameTheServersAndTheirLimits) {
  EXPECT_EQ(outside::ParseServer("unix:/run/clamav/clamd.ctl")->Name(),
            "unix:/run/clamav/clamd.ctl");
  const auto tcp = outside::ParseServer("tcp:av1.example:3310");
  ASSERT_TRUE(tcp);
  EXPECT_EQ(tcp->host, "av1.example");
  EXPECT_EQ(tcp->port, "3310");
  EXPECT_EQ(outside::ParseServer("tcp:[::1]:3310")->host, "::1");
  for (const char* bad : {"", "unix:", "tcp:host", "tcp::3310", "tcp:host:", "tcp:host:33a",
                          "udp:host:3310", "/run/clamd.ctl"}) {
    EXPECT_FALSE(outside::ParseServer(bad)) << bad;
  }

  const auto places = outside::PlacesFromConfig(
      "# a comment\nLocalSocket /run/clamav/clamd.ctl\nTCPSocket 3310\nTCPAddr 0.0.0.0\n"
      "MaxFileSize 25M\nMaxScanSize 10M\nStreamMaxLength 2048K\nAlertExceedsMax yes\n");
  ASSERT_EQ(places.servers.size(), 2u);
  EXPECT_EQ(places.servers[0].Name(), "unix:/run/clamav/clamd.ctl");
  EXPECT_EQ(places.servers[1].Name(), "tcp:127.0.0.1:3310");
  EXPECT_EQ(places.limits.For(places.servers[0]), 10u << 20);
  EXPECT_EQ(places.limits.For(places.servers[1]), 2u << 20);
  EXPECT_TRUE(places.limits.alerts);
  // clamd's own defaults; 0 is no limit.
  const auto plain = outside::PlacesFromConfig("MaxFileSize 0\n");
  EXPECT_TRUE(plain.servers.empty());
  EXPECT_EQ(plain.limits.file, 400ull << 20);
  EXPECT_EQ(plain.limits.stream, 100ull << 20);
  EXPECT_FALSE(plain.limits.alerts);
  EXPECT_EQ(outside::ParseSize("1G"), 1ull << 30);

  const auto version = outside::ParseEngineVersion("ClamAV 1.4.6/27490/Sat Dec 12 09:32:02 2026");
  EXPECT_EQ(version.engine, "1.4.6");
  EXPECT_EQ(version.signatures, "27490");
  EXPECT_EQ(version.date, "Sat Dec 12 09:32:02 2026");
  EXPECT_EQ(outside::ParseEngineVersion("ClamAV 1.4.6").signatures, "");
  EXPECT_FALSE(outside::ParseSize("12Q"));
  EXPECT_FALSE(outside::ParseSize("M"));
}

class ClamdPoolTest : public ClamdSuite {
 protected:
  // Writes `count` files: every 7th infected, every 11th of the other family, the rest
  // clean; with `big`, file 5 is over a mebibyte and starts with the test string.
  std::vector<std::string> MakeFiles(std::size_t count, bool big = false) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) {
      std::string content = "clean file " + std::to_string(i);
      if (i % 7 == 3) content = TestString();
      if (i % 11 == 4) content = kSampleContent;
      if (big && i == 5) content = TestString() + std::string(2 << 20, '\0');
      files.push_back(dir_ / ("f" + std::to_string(i)));
      WriteFile(files.back(), content);
    }
    return files;
  }

  using Run = PoolRun;
  Run Scan(const std::vector<std::string>& servers, const std::vector<std::string>& files,
           const outside::ClamdLimits& limits = {}, outside::ClamdPoolSettings settings = {},
           std::function<void(Run&)> after_answer = {}) {
    return RunPool(servers, files, limits, settings, {std::move(after_answer), {}});
  }

  // Each file answered once, as its content says.
  static void ExpectAnswered(const Run& run, std::size_t count, bool big = false) {
    ASSERT_EQ(run.answers.size(), count);
    for (const auto& [i, answers] : run.answers) {
      SCOPED_TRACE("file " + std::to_string(i));
      ASSERT_EQ(answers.size(), 1u);
      const ClamdAnswer& answer = answers[0];
      if (big && i == 5) {
        EXPECT_EQ(answer.kind, ClamdAnswer::kTooLarge) << answer.text;
      } else if (i % 11 == 4) {
        EXPECT_EQ(answer.kind, ClamdAnswer::kInfected);
        EXPECT_EQ(answer.text.rfind("Win.Trojan.Sample-1234-0", 0), 0u);
      } else if (i % 7 == 3) {
        EXPECT_EQ(answer.kind, ClamdAnswer::kInfected);
        EXPECT_EQ(answer.text.rfind("Korvane.Test.Eicar", 0), 0u);
      } else {
        EXPECT_EQ(answer.kind, ClamdAnswer::kClean);
      }
    }
  }

  TempDir dir_;
};

TEST_F(ClamdPoolTest, DescriptorsOverTheLocalSocketAndBytesOverTcpGetOneAnswerEach) {
  const auto files = MakeFiles(60, true);
  for (const std::string& server : {server_->Unix(), server_->Tcp()}) {
    SCOPED_TRACE(server);
    // The server's limit is below what the bridge assumes: the server says so itself
    // (and over TCP closes the session; the files after it are still answered).
    const Run run = Scan({server}, files);
    ExpectAnswered(run, files.size(), true);
    EXPECT_TRUE(run.lines.empty()) << run.AllLines();
  }
  // Known limits: the file is not sent at all.
  const auto places = outside::PlacesFromConfig(ReadFile(server_->ConfigPath()));
  const Run run = Scan({server_->Tcp()}, files, places.limits);
  ExpectAnswered(run, files.size(), true);
  EXPECT_EQ(run.answers.at(5)[0].text, "over the servers' size limit");
}

TEST_F(ClamdPoolTest, AServerStoppedMidWayIsLeftOutAndItsFilesGoToTheOther) {
  const auto files = MakeFiles(2000);
  TestClamd victim(TwoFamilySignatures());
  const Run run = Scan({victim.Unix(), server_->Tcp()}, files, {}, {}, [&](Run& so_far) {
    if (so_far.answers.size() == 300) victim.Kill();
  });
  ExpectAnswered(run, files.size());
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0].rfind("clamd at " + victim.Unix() + " is left out: ", 0), 0u)
      << run.lines[0];
  EXPECT_TRUE(run.unanswered.empty());
}

TEST_F(ClamdPoolTest, ASessionClosedWhileIdleIsOpenedAgain) {
  // The server closes a session that sends no command for a second; the walk stalls
  // between two files for longer (a slow network folder, a run of files skipped).
  TestClamd server(TwoFamilySignatures(), "ReadTimeout 1\n");
  const auto files = MakeFiles(8);
  PoolHooks stall;
  stall.before_add = [](std::size_t i, outside::ClamdPool& pool) {
    if (i != 4) return;
    pool.Finish();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  };
  for (const std::string& name : {server.Unix(), server.Tcp()}) {
    SCOPED_TRACE(name);
    const Run run = RunPool({name}, files, {}, {}, stall);
    ExpectAnswered(run, files.size());
    EXPECT_TRUE(run.lines.empty()) << run.AllLines();
  }
}

// A TCP socket on 127.0.0.1 that takes connections (the kernel does) and never
// answers by itself; its name as a server.
std::pair<int, std::string> Listening() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(fd, 8), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  return {fd, "tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port))};
}

TEST_F(ClamdPoolTest, ServersThatRefuseOrDoNotAnswerAreLeftOut) {
  const auto files = MakeFiles(40);
  const auto [silent, silent_name] = Listening();
  const std::string refusing = "tcp:127.0.0.1:" + std::to_string(FreePort());
  // Answers the first request with a reply that names a file, as no clamd session does.
  const auto [liar, liar_name] = Listening();
  std::thread lying([fd = liar] {
    const int connection = accept(fd, nullptr, nullptr);
    char buffer[256];
    if (read(connection, buffer, sizeof buffer) > 0) {
      static constexpr char kForged[] = "1: /home/ann/GAME.COM: OK";
      EXPECT_EQ(write(connection, kForged, sizeof kForged), static_cast<ssize_t>(sizeof kForged));
    }
    // Held open until the pool has gone.
    while (read(connection, buffer, sizeof buffer) > 0) {
    }
    close(connection);
  });

  outside::ClamdPoolSettings quick;
  quick.timeout = std::chrono::milliseconds(300);
  const Run run =
      Scan({silent_name, "unix:" + dir_ / "none.sock", refusing, liar_name, server_->Unix()}, files,
           {}, quick);
  lying.join();
  ExpectAnswered(run, files.size());
  ASSERT_EQ(run.lines.size(), 4u);
  std::string all;
  for (const auto& line : run.lines) all += line + "\n";
  EXPECT_NE(all.find(silent_name + " is left out: no answer in time; its"), std::string::npos)
      << all;
  EXPECT_NE(all.find(refusing + " is left out: refused"), std::string::npos) << all;
  EXPECT_NE(
      all.find(liar_name +
               " is left out: an answer that is no answer to a file: 1: /home/ann/GAME.COM: OK"),
      std::string::npos)
      << all;

  // With no server left the files come back, in their order, still open.
  const Run none = Scan({refusing}, files);
  EXPECT_TRUE(none.answers.empty());
  ASSERT_EQ(none.unanswered.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(none.unanswered[i].first, i);
    EXPECT_EQ(close(none.unanswered[i].second), 0);
  }
  close(silent);
  close(liar);
}

}  // namespace
}  // namespace korvane::test
