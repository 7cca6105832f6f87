#include "clamav/clamscan_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "clamav/break_off.h"
#include "clamav/bridge_texts.h"
#include "clamav/engine_line.h"
#include "clamav/names.h"
#include "clamav/setup.h"

namespace outside {
namespace {

constexpr int kProgressSeconds = 3;
constexpr long kDatabaseDays = 7;

// A private folder for the list, the links and the engine's temporary files, in
// memory where there is such a place: the engine writes a temporary file for many
// of the files it scans.
std::optional<std::string> MakeWorkFolder() {
  std::vector<std::string> bases;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    bases.push_back(runtime);
  }
  bases.push_back("/dev/shm");
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.push_back(tmp);
  bases.push_back("/tmp");
  for (const auto& base : bases) {
    std::string pattern = base + "/korvane-clamav.XXXXXX";
    if (mkdtemp(pattern.data())) return pattern;
  }
  return std::nullopt;
}

class WorkFolder {
 public:
  explicit WorkFolder(std::string path) : path_(std::move(path)) {}
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool HoldsControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

// The engine reads its list in lines of at most 1,023 bytes and a link holds at most
// 4,095 bytes: a longer path is reached through a chain of links, each holding the
// one before and a piece of the path.
constexpr std::size_t kListedMax = 1000;
constexpr std::size_t kLinkPiece = 3000;

// A link named `link` that leads to `path`, however long; false when it cannot be made.
bool LinkTo(const std::string& path, const std::string& link) {
  std::string reached;  // the link made last, which stands for the path so far
  std::size_t done = 0;
  for (int piece = 0; path.size() - done > kLinkPiece; ++piece) {
    std::size_t cut = path.rfind('/', done + kLinkPiece);
    if (cut == std::string::npos || cut <= done) return false;  // a name over 3,000 bytes
    const std::string step = link + "." + std::to_string(piece);
    if (symlink((reached + path.substr(done, cut - done)).c_str(), step.c_str()) != 0) {
      return false;
    }
    reached = step;
    done = cut;
  }
  return symlink((reached + path.substr(done)).c_str(), link.c_str()) == 0;
}

// The list the engine reads, one path a line. A name the list cannot carry (with a
// control character, which would end its line and start a forged one, or too long
// for a line) is listed as a link named by its number in the work folder. Returns the
// name each file is listed under, empty for one that cannot be listed.
std::optional<std::vector<std::string>> WriteList(const std::vector<std::string>& files,
                                                  const std::string& work) {
  if (mkdir((work + "/f").c_str(), 0700) != 0 || mkdir((work + "/tmp").c_str(), 0700) != 0) {
    return std::nullopt;
  }
  std::ofstream list(work + "/list", std::ios::binary);
  std::vector<std::string> listed;
  listed.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string path = files[i];
    if (HoldsControl(path) || path.size() > kListedMax) {
      const std::string link = work + "/f/" + std::to_string(i);
      path = LinkTo(path, link) ? link : std::string();
    }
    if (!path.empty()) list << path << '\n';
    listed.push_back(std::move(path));  // empty: not listed
  }
  if (!list.flush()) return std::nullopt;
  return listed;
}

// Takes the engine's lines: "<listed name>: <answer>", or "WARNING: <listed name>:
// <problem>". A line names a file only when what stands before one of its ": " is
// a listed name; of several, the longest (a name may hold ": " itself).
class LineReader {
 public:
  using Answer = std::function<void(std::size_t index, const std::string& answer)>;
  LineReader(const std::vector<std::string>& listed, Say say, Answer answer)
      : say_(std::move(say)), answer_(std::move(answer)) {
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (!listed[i].empty()) index_.emplace(listed[i], i);
    }
  }

  void Add(const char* bytes, std::size_t n) {
    pending_.append(bytes, n);
    std::size_t start = 0, end;
    while ((end = pending_.find('\n', start)) != std::string::npos) {
      Line(pending_.substr(start, end - start));
      start = end + 1;
    }
    pending_.erase(0, start);
  }
  void Finish() {
    if (!pending_.empty()) Line(pending_);
    pending_.clear();
  }

 private:
  void Line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view rest = line;
    static constexpr std::string_view kWarning = "WARNING: ";
    if (rest.substr(0, kWarning.size()) == kWarning) rest.remove_prefix(kWarning.size());
    std::optional<std::size_t> file;
    std::size_t answer_at = 0;
    for (auto at = rest.find(": "); at != std::string_view::npos; at = rest.find(": ", at + 1)) {
      const auto it = index_.find(std::string(rest.substr(0, at)));
      if (it != index_.end()) {
        file = it->second;
        answer_at = at + 2;
      }
    }
    if (file) {
      answer_(*file, std::string(rest.substr(answer_at)));
    } else if (!line.empty()) {
      say_(PlainLine(line));
    }
  }

  Say say_;
  Answer answer_;
  std::unordered_map<std::string, std::size_t> index_;
  std::string pending_;
};

int RunAndRead(const std::vector<std::string>& args, LineReader& reader, std::size_t total,
               const std::function<void(const std::string&)>& say, const ResultsInOrder& results) {
  int output = -1;
  const pid_t pid = StartReading(args, true, output);
  if (pid < 0) return -1;
  using Clock = std::chrono::steady_clock;
  auto next_progress = Clock::now() + std::chrono::seconds(kProgressSeconds);
  char buffer[65536];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next_progress - Clock::now());
    pollfd wait_for{output, POLLIN, 0};
    const int ready = poll(&wait_for, 1, static_cast<int>(std::max<long>(0, left.count())));
    if (BrokenOff()) {
      kill(pid, SIGTERM);
      break;
    }
    if (ready > 0) {
      const ssize_t n = read(output, buffer, sizeof buffer);
      if (n <= 0) break;
      reader.Add(buffer, static_cast<std::size_t>(n));
    }
    if (Clock::now() >= next_progress) {
      say(texts::Progress(results.answered(), total));
      next_progress = Clock::now() + std::chrono::seconds(kProgressSeconds);
    }
  }
  reader.Finish();
  close(output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An engine that died of a signal failed like one that ended with an error: the
  // files it did not answer are named as not scanned.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string ScanWithClamAV(const std::vector<std::string>& files, const EngineSetup& setup,
                           const ClamscanCalls& calls) {
  const auto scanner = FindProgram("clamscan");
  if (!scanner) return texts::kNoClamscan;
  const std::string database = DatabaseFolder();
  const auto newest = NewestSignatureFile(database);
  if (!newest && setup.data_files.empty()) {
    return texts::kNoDatabase;
  }
  if (newest) {
    const long days = static_cast<long>((time(nullptr) - *newest) / 86400);
    if (days > kDatabaseDays) {
      calls.say(texts::OldDatabase(days));
    }
  }
  if (files.empty()) return {};

  const auto work_path = MakeWorkFolder();
  if (!work_path) return texts::kNoWorkFolder;
  const WorkFolder work(*work_path);
  const auto listed = WriteList(files, work.path());
  if (!listed) return texts::kNoList;

  // The version of the signatures in the database folder the scan uses.
  calls.say(EngineLine(texts::kClamscan,
                       FirstLineOf({*scanner, "--database=" + database, "--version"}), {}));
  calls.say(texts::kLoading);
  // A file over a size limit is reported as such, never passed as clean.
  std::vector<std::string> args = {*scanner,
                                   "--stdout",
                                   "--no-summary",
                                   "--follow-file-symlinks=2",
                                   "--alert-exceeds-max=yes",
                                   "--tempdir=" + work.path() + "/tmp"};
  if (newest) args.push_back("--database=" + database);
  for (const auto& file : setup.data_files) args.push_back("--database=" + file);
  args.insert(args.end(), setup.options.begin(), setup.options.end());
  args.push_back("--file-list=" + work.path() + "/list");

  // The engine scans the list in order: an answer for one file means that every
  // file before it has had all of its answers.
  ResultsInOrder results(files.size(), {Verdict::kNotScanned, texts::kNoAnswer}, calls.result);
  for (std::size_t i = 0; i < listed->size(); ++i) {
    if ((*listed)[i].empty()) results.Answer(i, {Verdict::kNotScanned, texts::kNotListed});
  }
  LineReader reader(*listed, calls.say, [&](std::size_t index, const std::string& answer) {
    results.Answer(index, ResultOfAnswer(answer));
    results.SettledBefore(index);
  });
  const int status = RunAndRead(args, reader, files.size(), calls.say, results);
  if (BrokenOff()) return {};
  if (status < 0) return texts::kNotStarted;
  if (status >= 2 && results.answered() == 0) {
    return texts::kEngineFailed;
  }
  results.Finish();
  return {};
}

ClamscanEngine::ClamscanEngine(EngineSetup setup, Say say, Settle settle)
    : setup_(std::move(setup)), say_(std::move(say)), settle_(std::move(settle)) {}

void ClamscanEngine::Add(std::size_t index, const std::string& path, int) {
  files_.push_back({index, path});
}

EngineEnd ClamscanEngine::Finish() {
  // Files handed over late (those the servers left) go back into the walk's order.
  std::stable_sort(files_.begin(), files_.end(),
                   [](const auto& a, const auto& b) { return a.index < b.index; });
  std::vector<std::string> paths;
  paths.reserve(files_.size());
  for (const auto& file : files_) paths.push_back(file.path);
  ClamscanCalls calls;
  calls.say = say_;
  calls.result = [this](std::size_t at, const FileResult& result) {
    settle_(files_[at].index, result);
  };
  EngineEnd end;
  end.failure = ScanWithClamAV(paths, setup_, calls);
  if (!end.failure.empty()) end.unanswered = std::move(files_);
  files_.clear();
  return end;
}

}  // namespace outside
