// The clamd pool against servers written to misbehave: each row is a pool of scripted
// servers (the test's own, speaking clamd's protocol on a local socket and on
// 127.0.0.1) and the files it is given; every file must end with the one answer its
// bytes call for, and only the servers the row names may be left out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "clamav/clamd/clamd_pool.h"
#include "clamav/clamd_engine.h"
#include "clamav/names.h"
#include "outside/clamd_pool_run.h"
#include "support/process.h"
#include "support/scripted_clamd.h"

namespace korvane::test {
namespace {

using outside::ClamdAnswer;
using namespace std::chrono_literals;

// How the honest part of every scripted server answers: by the file's first bytes.
std::string AnswerOf(const std::string& bytes) {
  if (bytes.rfind("EVIL", 0) == 0) return "Evil.Sig-1 FOUND";
  if (bytes.rfind("LIMIT", 0) == 0) return "Heuristics.Limits.Exceeded FOUND";
  return "OK";
}

ClamdScript Honest() {
  ClamdScript script;
  script.answer = AnswerOf;
  return script;
}

// The one answer a file should end with.
struct Expected {
  ClamdAnswer::Kind kind;
  std::string text;
};
Expected ExpectedOf(const std::string& bytes) {
  if (bytes == "KILL") return {ClamdAnswer::kNoAnswer, "the engine ended while scanning it"};
  if (bytes.rfind("EVIL", 0) == 0) return {ClamdAnswer::kInfected, "Evil.Sig-1"};
  if (bytes.rfind("LIMIT", 0) == 0) {
    return {ClamdAnswer::kTooLarge, "over one of the server's limits"};
  }
  return {ClamdAnswer::kClean, ""};
}

struct ServerRow {
  ClamdScript script;
  bool tcp = false;
};

TEST(ClamdScriptedServers, EveryFileEndsOnceWithItsAnswerWhateverTheServersDo) {
  ClamdScript idle_closing = Honest();
  idle_closing.idle_close = 200ms;
  ClamdScript killed = Honest();
  killed.stops_on = "KILL";
  ClamdScript trickling;
  trickling.answer = [](const std::string&) {
    return std::string("Trickled.Signature.Of.A.Length.To.Take.Long-1234567890-0 FOUND");
  };
  trickling.trickle = 400ms;
  ClamdScript early = Honest();
  early.answers_early = true;

  // A file far larger than the sockets hold: its stream is still going out when the
  // early server answers it.
  const std::string big = "EVIL" + std::string(16 << 20, '\0');
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back(i == 7 ? "KILL" : i % 5 == 2 ? "EVIL" : "clean");

  // A server that stops closes its connections, with what the pool sent unread.
  const std::string kEnded = "(the connection was closed|connection lost)";
  const auto pause_before_second = [](std::size_t i, outside::ClamdPool& pool) {
    if (i != 1) return;
    pool.Finish();
    std::this_thread::sleep_for(1s);  // the server closes the idle session after 0.2 s
  };
  const struct {
    const char* name;
    std::vector<ServerRow> servers;
    std::vector<std::string> files;
    std::chrono::milliseconds timeout;
    std::function<void(std::size_t, outside::ClamdPool&)> before_add;
    // The lines: each a server left out, for a reason that matches.
    std::vector<std::string> left_out;
  } rows[] = {
      {"a bare heuristics name", {{Honest()}}, {"clean", "LIMIT", "EVIL"}, 20s, {}, {}},
      {"a session closed while idle, local socket",
       {{idle_closing}},
       {"clean", "EVIL"},
       20s,
       pause_before_second,
       {}},
      {"a session closed while idle, TCP",
       {{idle_closing, true}},
       {"EVIL", "clean"},
       20s,
       pause_before_second,
       {}},
      {"a file that stops the engine, three servers",
       {{killed}, {killed}, {killed}},
       many,
       20s,
       {},
       {kEnded, kEnded}},
      {"a server that trickles its replies",
       {{trickling, true}, {Honest()}},
       {"clean", "EVIL", "clean", "clean", "EVIL", "clean"},
       2s,
       {},
       {"no answer in time"}},
      {"a server that answers a stream before it has it",
       {{early, true}, {Honest()}},
       {big, "clean", "clean", "EVIL"},
       20s,
       {},
       {R"(an answer to a file it was not \(wholly\) sent)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<ScriptedClamd>> servers;
    std::vector<std::string> names;
    for (const auto& server : row.servers) {
      servers.push_back(std::make_unique<ScriptedClamd>(server.script));
      names.push_back(server.tcp ? servers.back()->Tcp() : servers.back()->Unix());
    }
    TempDir dir;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < row.files.size(); ++i) {
      files.push_back(dir / ("f" + std::to_string(i)));
      WriteFile(files.back(), row.files[i]);
    }
    outside::ClamdPoolSettings settings;
    settings.timeout = row.timeout;
    const PoolRun run = RunPool(names, files, {}, settings, {{}, row.before_add});

    EXPECT_TRUE(run.unanswered.empty());
    EXPECT_EQ(run.answers.size(), files.size()) << run.AllLines();
    for (const auto& [i, answers] : run.answers) {
      const Expected expected = ExpectedOf(row.files[i].substr(0, 5));
      EXPECT_EQ(answers.size(), 1u) << "file " << i;
      EXPECT_EQ(answers[0].kind, expected.kind) << "file " << i << ": " << answers[0].text;
      if (expected.kind != ClamdAnswer::kClean) {
        EXPECT_EQ(answers[0].text, expected.text) << "file " << i;
      }
    }
    EXPECT_EQ(run.lines.size(), row.left_out.size()) << run.AllLines();
    for (std::size_t i = 0; i < run.lines.size() && i < row.left_out.size(); ++i) {
      EXPECT_TRUE(std::regex_search(run.lines[i],
                                    std::regex("^clamd at .* is left out: " + row.left_out[i])))
          << run.lines[i];
    }
    // Whatever a server does, the time limit holds: no reply that never ends, no
    // bytes dribbling, keep a run waiting past it for long.
    EXPECT_LT(run.took, row.timeout + 10s);
  }
}

TEST(ClamdAnswers, AFindOfTheIdentifierLookedForWinsAndCleanNeedsEveryServer) {
  const auto answer = [](ClamdAnswer::Kind kind, const std::string& text,
                         const std::string& server) {
    return ClamdAnswer{kind, text, server};
  };
  const ClamdAnswer clean_a = answer(ClamdAnswer::kClean, "", "unix:a");
  const ClamdAnswer clean_b = answer(ClamdAnswer::kClean, "", "unix:b");
  const ClamdAnswer old_name = answer(ClamdAnswer::kInfected, "Win.Trojan.Agent-1-0", "unix:a");
  const ClamdAnswer new_name = answer(ClamdAnswer::kInfected, "Win.Trojan.Agent-2-0", "unix:b");
  const ClamdAnswer error_b = answer(ClamdAnswer::kError, "Can't open", "unix:b");
  const ClamdAnswer gone_b =
      answer(ClamdAnswer::kNoAnswer, "left out before it answered", "unix:b");
  const std::string wanted = outside::VirusIdFor(new_name.text);
  const struct {
    std::vector<ClamdAnswer> answers;
    outside::Verdict verdict;
    std::string detail;
  } cases[] = {
      {{clean_a, new_name}, outside::Verdict::kInfected, new_name.text},
      {{old_name, new_name}, outside::Verdict::kInfected, new_name.text},
      {{new_name, old_name}, outside::Verdict::kInfected, new_name.text},
      {{clean_a, clean_b}, outside::Verdict::kClean, ""},
      {{clean_a, error_b},
       outside::Verdict::kNotScanned,
       "engine error: Can't open at unix:b; unix:a found nothing"},
      {{gone_b, clean_a},
       outside::Verdict::kNotScanned,
       "left out before it answered at unix:b; unix:a found nothing"},
      {{error_b}, outside::Verdict::kNotScanned, "engine error: Can't open"},
  };
  for (const auto& c : cases) {
    const outside::FileResult result = outside::ResultOfClamd(c.answers, wanted);
    EXPECT_EQ(result.verdict, c.verdict) << result.detail;
    EXPECT_EQ(result.detail, c.detail);
  }
}

}  // namespace
}  // namespace korvane::test
