/*
 * Runs scans on clamd servers. Start finds and chooses the servers that answer, reports them and
 * any old signatures, and builds a ClamdPool whose answer callback turns each file's answers into
 * one result through ResultOfClamd. Add duplicates each walked file's descriptor for the pool and
 * records its path in unanswered_; the callback removes that entry and settles the file. Finish
 * waits for the pool, closes the descriptors it hands back unanswered and returns their paths
 * sorted by index. Under Clean Up, the descriptors of infected files are duplicated again and kept
 * for TakeInfected or the destructor.
 */
#include "clamav/clamd_engine.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "clamav/bridge_texts.h"
#include "clamav/clamd/clamd_choice.h"
#include "clamav/clamd/clamd_texts.h"
#include "clamav/engine_line.h"
#include "clamav/names.h"

namespace outside {
namespace {

// KORVANE_CLAMD_TIMEOUT: seconds a server may go without answering before it is
// left out. clamd's own limit on one file's scan is two minutes.
std::chrono::milliseconds Timeout() {
  // Example: "2.5" gives 2500 ms. "0", "abc", "10s" and anything of 86400 or more fall back to 150
  // seconds, because strtod must take the whole value.
  const char* value = std::getenv("KORVANE_CLAMD_TIMEOUT");
  if (value && *value) {
    char* end = nullptr;
    const double seconds = std::strtod(value, &end);
    if (end && *end == '\0' && seconds > 0 && seconds < 86400) {
      return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    }
  }
  return std::chrono::seconds(150);
}

FileResult ResultOfOne(const ClamdAnswer& answer) {
  switch (answer.kind) {
    case ClamdAnswer::kClean:
      return {Verdict::kClean, {}};
    case ClamdAnswer::kInfected:
      return {Verdict::kInfected, answer.text};
    case ClamdAnswer::kTooLarge:
      return {Verdict::kNotScanned, texts::ServersTooLarge(answer.text)};
    case ClamdAnswer::kUnreadable:
      return {Verdict::kNotScanned, texts::kFileUnreadable};
    case ClamdAnswer::kNoAnswer:
      return {Verdict::kNotScanned, answer.text};
    case ClamdAnswer::kError:
      break;
  }
  return {Verdict::kNotScanned, texts::EngineProblem(answer.text)};
}

}  // namespace

// Among finds, the first is kept unless a later one maps to `wanted` while the kept one does not.
// Without a find, the first answer that is neither clean nor infected decides.
FileResult ResultOfClamd(const std::vector<ClamdAnswer>& answers, const std::string& wanted) {
  if (answers.empty()) return {Verdict::kNotScanned, texts::kNoAnswer};
  const ClamdAnswer* found = nullptr;
  const ClamdAnswer* failed = nullptr;
  std::vector<std::string> clean;
  for (const ClamdAnswer& answer : answers) {
    if (answer.kind == ClamdAnswer::kInfected) {
      if (!found || (VirusIdFor(found->text) != wanted && VirusIdFor(answer.text) == wanted)) {
        found = &answer;
      }
    } else if (answer.kind == ClamdAnswer::kClean) {
      clean.push_back(answer.server);
    } else if (!failed) {
      failed = &answer;
    }
  }
  if (found) return ResultOfOne(*found);
  if (!failed) return {Verdict::kClean, {}};
  FileResult result = ResultOfOne(*failed);
  // Example: server A reports an error while B and C say clean. The result is A's not-scanned
  // detail, extended to name B and C beside it.
  if (!clean.empty()) result.detail = texts::ServersDisagree(result.detail, failed->server, clean);
  return result;
}

std::unique_ptr<ClamdEngine> ClamdEngine::Start(Calls calls, std::string& failure) {
  const ClamdPlaces places = FindClamdPlaces();
  if (!places.error.empty()) {
    failure = PlainLine(places.error);
    return nullptr;
  }
  const ClamdChoice choice = ChooseClamdServers(places);
  // Servers the user named that do not answer are worth a line; the configuration's
  // ways to a local server that is not running are not.
  if (places.from_list) {
    for (const auto& [name, why] : choice.silent) {
      calls.say(PlainLine(clamd_texts::ServerSilent(name, why)));
    }
  }
  if (choice.servers.empty()) return nullptr;
  std::vector<std::string> names;
  for (const auto& server : choice.servers) names.push_back(server.Name());
  calls.say(ServersEngineLine(texts::kClamd, names, choice.versions));
  // Old signatures are the server's to update: each such server is named.
  bool old = false;
  // versions pairs with names by position; the test on both sizes stops at the shorter list.
  for (std::size_t i = 0; i < names.size() && i < choice.versions.size(); ++i) {
    const auto days = SignatureAgeDays(choice.versions[i], time(nullptr));
    if (!days || *days <= kSignatureDays) continue;
    old = true;
    calls.say(PlainLine(texts::OldServerSignatures(names[i], *days)));
  }
  if (!places.limits.alerts) calls.say(texts::kLimitsUnalerted);

  ClamdPoolSettings settings;
  settings.timeout = Timeout();
  settings.ask_every = calls.clean_up;
  auto engine = std::unique_ptr<ClamdEngine>(new ClamdEngine(std::move(calls)));
  engine->signatures_old_ = old;
  // The callbacks hold this raw pointer. The destructor resets pool_ before anything else, so the
  // pool goes before the engine it calls.
  ClamdEngine* self = engine.get();
  ClamdPoolCalls pool_calls;
  pool_calls.say = [self](const std::string& line) { self->calls_.say(PlainLine(line)); };
  pool_calls.stop = [self] { return self->calls_.stop(); };
  pool_calls.answer = [self](std::size_t index, int file, const std::vector<ClamdAnswer>& answers) {
    const FileResult result = ResultOfClamd(answers, self->calls_.wanted);
    if (result.verdict == Verdict::kInfected && self->calls_.clean_up) {
      // A separate duplicate is kept for TakeInfected; if duplicating fails, the file simply has
      // none kept.
      const int kept = fcntl(file, F_DUPFD_CLOEXEC, 0);
      if (kept >= 0) self->infected_.emplace_back(index, kept);
    }
    self->unanswered_.erase(index);
    self->calls_.settle(index, result);
  };
  engine->pool_ = std::make_unique<ClamdPool>(choice.servers, places.limits, pool_calls, settings);
  return engine;
}

ClamdEngine::ClamdEngine(Calls calls) : calls_(std::move(calls)) {}

ClamdEngine::~ClamdEngine() {
  // The pool goes first, so no callback can add to infected_ while it is being closed.
  pool_.reset();
  for (const auto& [index, fd] : infected_) close(fd);
}

bool ClamdEngine::Taking() const {
  return pool_->Serving();
}

void ClamdEngine::Add(std::size_t index, const std::string& path, int file) {
  // After a break the walk may still go on: nothing more is sent.
  if (calls_.stop()) return;
  // The pool gets its own duplicate and the caller keeps its descriptor. If duplicating fails, the
  // file is settled at once as an engine problem.
  const int kept = fcntl(file, F_DUPFD_CLOEXEC, 0);
  if (kept < 0) {
    calls_.settle(index, ResultOfOne({ClamdAnswer::kError, texts::kNoDescriptor, ""}));
    return;
  }
  unanswered_.emplace(index, path);
  pool_->Add(index, kept);
}

EngineEnd ClamdEngine::Finish() {
  pool_->Finish();
  EngineEnd end;
  // Every descriptor handed back is closed, but only those with a recorded path are reported.
  for (const auto& [index, fd] : pool_->TakeUnanswered()) {
    close(fd);
    if (const auto it = unanswered_.find(index); it != unanswered_.end()) {
      end.unanswered.push_back({index, std::move(it->second)});
      unanswered_.erase(it);
    }
  }
  // Sorted so the files come back in walk order, whatever order the pool returns them in.
  std::sort(end.unanswered.begin(), end.unanswered.end(),
            [](const auto& a, const auto& b) { return a.index < b.index; });
  return end;
}

// Ownership of the descriptor passes to the caller. Returns -1 when none was kept for this index,
// including a second call for the same index.
int ClamdEngine::TakeInfected(std::size_t index) {
  const auto it = std::find_if(infected_.begin(), infected_.end(),
                               [&](const auto& kept) { return kept.first == index; });
  if (it == infected_.end()) return -1;
  const int fd = it->second;
  infected_.erase(it);
  return fd;
}

}  // namespace outside
