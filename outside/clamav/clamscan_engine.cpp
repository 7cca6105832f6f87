#include "clamav/clamscan_engine.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <thread>
#include <vector>

#include "clamav/break_off.h"
#include "clamav/bridge_texts.h"
#include "clamav/engine_line.h"
#include "clamav/names.h"
#include "clamav/setup.h"

namespace outside {
namespace {

constexpr auto kProgress = std::chrono::seconds(3);
// Names written ahead of clamscan's reading: enough to keep it busy, few enough that
// the walk never runs far ahead of the scan.
constexpr std::size_t kUnwrittenMax = 64 * 1024;
// Names go out in batches, not a write (and a look at clamscan's lines) per file; a
// walk that stalls (a slow network file system) still hands on what it has soon.
constexpr std::size_t kWriteBatch = 16 * 1024;
constexpr auto kWriteDelay = std::chrono::milliseconds(20);
constexpr std::size_t kReadBatch = 4096;
constexpr auto kReadDelay = std::chrono::milliseconds(2);
constexpr auto kListWait = std::chrono::milliseconds(10);

}  // namespace

ClamscanEngine::ClamscanEngine(EngineSetup setup, Say say, Settle settle)
    : setup_(std::move(setup)), say_(std::move(say)), settle_(std::move(settle)) {}

ClamscanEngine::~ClamscanEngine() {
  if (list_ >= 0) close(list_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    Reap();
  }
  if (output_ >= 0) close(output_);
}

bool ClamscanEngine::CheckDatabase(bool warn) {
  started_ = true;
  scanner_ = FindProgram("clamscan").value_or("");
  if (scanner_.empty()) {
    failure_ = texts::kNoClamscan;
    return false;
  }
  database_ = DatabaseFolder();
  const auto newest = NewestSignatureFile(database_);
  if (!newest && setup_.data_files.empty()) {
    failure_ = texts::kNoDatabase;
    return false;
  }
  has_database_ = newest.has_value();
  if (newest) newest_days_ = static_cast<long>((time(nullptr) - *newest) / 86400);
  if (warn) WarnWhenOld(newest_days_);
  return true;
}

void ClamscanEngine::WarnWhenOld(std::optional<long> days) {
  if (!days || *days <= kSignatureDays) return;
  signatures_old_ = true;
  say_(texts::OldDatabase(*days));
}

bool ClamscanEngine::Start() {
  if (!CheckDatabase(false)) return false;
  if (auto made = ClamscanFolder::Make()) folder_.emplace(std::move(*made));
  if (!folder_) {
    failure_ = texts::kNoWorkFolder;
    return false;
  }
  // clamscan reads its list from a pipe as the walk fills it; the list ends when the
  // bridge closes its end. A broken pipe (clamscan gone) is seen as an error, not a
  // signal, and its output's end says the rest.
  int list[2];
  if (pipe2(list, O_CLOEXEC) != 0) {
    failure_ = texts::kNoList;
    return false;
  }
  signal(SIGPIPE, SIG_IGN);
  list_ = list[1];
  fcntl(list_, F_SETFL, fcntl(list_, F_GETFL) | O_NONBLOCK);
  // The version of the signatures in the database folder the scan uses, and their date
  // (else the date of the newest signature file).
  const std::string version = FirstLineOf({scanner_, "--database=" + database_, "--version"});
  say_(EngineLine(texts::kClamscan, version, {}));
  const auto days = SignatureAgeDays(version, time(nullptr));
  WarnWhenOld(days ? days : newest_days_);
  say_(texts::kLoading);
  // A file over a size limit is reported as such, never passed as clean.
  std::vector<std::string> args = {scanner_,
                                   "--stdout",
                                   "--no-summary",
                                   "--follow-file-symlinks=2",
                                   "--alert-exceeds-max=yes",
                                   "--tempdir=" + folder_->temporary()};
  if (has_database_) args.push_back("--database=" + database_);
  for (const auto& file : setup_.data_files) args.push_back("--database=" + file);
  args.insert(args.end(), setup_.options.begin(), setup_.options.end());
  args.push_back("--file-list=/dev/fd/" + std::to_string(kListDescriptor));
  pid_ = StartReading(args, true, output_, list[0], setup_.base_folder);
  close(list[0]);
  if (pid_ < 0) {
    failure_ = texts::kNotStarted;
    return false;
  }
  fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
  next_progress_ = std::chrono::steady_clock::now() + kProgress;
  return true;
}

void ClamscanEngine::Add(std::size_t index, const std::string& path, int) {
  if (!started_) Start();
  const std::size_t position = given_++;
  // Without clamscan, or after it ended early, the file is not listed: it ends with
  // no answer.
  if (!failure_.empty() || pid_ < 0 || output_ < 0) {
    window_.push_back({index, path, {}, std::nullopt});
    return;
  }
  std::string name = folder_->ListedName(position, path, setup_.base_folder);
  Listed listed{index, path, name, std::nullopt};
  if (name.empty()) {
    listed.result = FileResult{Verdict::kNotScanned, texts::kNotListed};
  } else {
    by_name_.emplace(name, position);
    unwritten_ += name;
    unwritten_ += '\n';
  }
  window_.push_back(std::move(listed));
  const auto now = std::chrono::steady_clock::now();
  if (unwritten_.size() >= kWriteBatch || now >= next_write_) {
    next_write_ = now + kWriteDelay;
    Pump(false);
  }
  while (unwritten_.size() > kUnwrittenMax && output_ >= 0 && !BrokenOff()) Pump(true);
}

void ClamscanEngine::Pump(bool wait) {
  const bool writing = !unwritten_.empty() && list_ >= 0;
  int timeout = 0;
  if (wait) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        next_progress_ - std::chrono::steady_clock::now());
    timeout = static_cast<int>(std::max<long>(0, left.count()));
  }
  // While the list is full, the wait is for room in it, not for each line clamscan
  // writes (a wake-up per file); its lines are taken at each wake-up, and at least
  // every kListWait, so that it never waits for its output to be read.
  pollfd fds[2] = {{output_, POLLIN, 0}, {list_, POLLOUT, 0}};
  pollfd* first = fds;
  nfds_t count = writing ? 2 : 1;
  if (writing && wait) {
    first = &fds[1];
    count = 1;
    timeout = std::min(timeout, static_cast<int>(kListWait.count()));
  }
  if (poll(first, count, timeout) < 0 && errno != EINTR) return;
  if (BrokenOff()) {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return;
  }
  if (writing && (fds[1].revents & POLLOUT)) {
    const ssize_t n = write(list_, unwritten_.data(), unwritten_.size());
    if (n > 0) unwritten_.erase(0, static_cast<std::size_t>(n));
    if (n < 0 && errno == EPIPE) unwritten_.clear();
  }
  if (output_ >= 0 && (first != fds || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;  // nothing more for now
      if (n == 0) {
        // clamscan has ended: nothing more is read or listed.
        if (!partial_.empty()) TakeLine(std::move(partial_));
        partial_.clear();
        close(output_);
        output_ = -1;
        unwritten_.clear();
        break;
      }
      partial_.append(buffer, static_cast<std::size_t>(n));
      read_ += static_cast<std::size_t>(n);
      std::size_t start = 0, end;
      while ((end = partial_.find('\n', start)) != std::string::npos) {
        TakeLine(partial_.substr(start, end - start));
        start = end + 1;
      }
      partial_.erase(0, start);
    }
  }
  if (std::chrono::steady_clock::now() >= next_progress_) {
    say_(texts::Progress(answered_, given_));
    next_progress_ = std::chrono::steady_clock::now() + kProgress;
  }
}

// clamscan's lines: "<listed name>: <answer>", or "WARNING: <listed name>: <problem>".
// A line names a file only when what stands before one of its ": " is a listed name
// not yet settled; of several, the longest (a name may hold ": " itself).
void ClamscanEngine::TakeLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string_view rest = line;
  static constexpr std::string_view kWarning = "WARNING: ";
  if (rest.substr(0, kWarning.size()) == kWarning) rest.remove_prefix(kWarning.size());
  std::optional<std::size_t> position;
  std::size_t answer_at = 0;
  for (auto at = rest.find(": "); at != std::string_view::npos; at = rest.find(": ", at + 1)) {
    const auto it = by_name_.find(std::string(rest.substr(0, at)));
    if (it != by_name_.end()) {
      position = it->second;
      answer_at = at + 2;
    }
  }
  if (!position) {
    if (!line.empty()) say_(PlainLine(line));
    return;
  }
  Listed& listed = window_[*position - first_];
  FileResult result = ResultOfAnswer(rest.substr(answer_at));
  if (!listed.result) {
    ++answered_;
    listed.result = std::move(result);
  } else if (result.verdict > listed.result->verdict) {
    listed.result = std::move(result);
  }
  // clamscan goes through its list in order: the files before this one are done.
  SettleBefore(*position);
}

void ClamscanEngine::SettleBefore(std::size_t position) {
  while (first_ < position && !window_.empty()) {
    Listed& front = window_.front();
    if (!front.name.empty()) by_name_.erase(front.name);
    settle_(front.index, front.result.value_or(FileResult{Verdict::kNotScanned, texts::kNoAnswer}));
    window_.pop_front();
    ++first_;
  }
}

void ClamscanEngine::EndList() {
  while (!unwritten_.empty() && output_ >= 0 && !BrokenOff()) Pump(true);
  if (list_ >= 0) close(list_);
  list_ = -1;
}

int ClamscanEngine::Reap() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // An engine that died of a signal failed like one that ended with an error: the
  // files it did not answer are named as not scanned.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

EngineEnd ClamscanEngine::Finish() {
  // No file: only what the database is like is worth saying.
  if (!started_) CheckDatabase(true);
  EngineEnd end;
  const auto unanswered = [&] {
    for (auto& listed : window_) end.unanswered.push_back({listed.index, std::move(listed.path)});
    window_.clear();
  };
  if (!failure_.empty()) {
    end.failure = failure_;
    unanswered();
    return end;
  }
  EndList();
  while (output_ >= 0 && !BrokenOff()) {
    read_ = 0;
    Pump(true);
    // clamscan writes a line a file: after a short read, its lines are left to gather
    // for a moment rather than taken one wake-up each.
    if (read_ < kReadBatch) std::this_thread::sleep_for(kReadDelay);
  }
  if (BrokenOff()) {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (pid_ > 0) Reap();
    // What was answered goes on; the rest is left.
    while (!window_.empty() && window_.front().result) SettleBefore(first_ + 1);
    unanswered();
    return end;
  }
  const int status = pid_ > 0 ? Reap() : 0;
  if (status >= 2 && answered_ == 0 && given_ > 0) {
    end.failure = texts::kEngineFailed;
    unanswered();
    return end;
  }
  SettleBefore(first_ + window_.size());
  return end;
}

}  // namespace outside
