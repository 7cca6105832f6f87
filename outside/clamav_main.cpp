// korvane-clamav: the ClamAV bridge. Installed as the scanner, the network scanner
// and the disinfector, it takes the command tails the shell builds, has ClamAV
// scan the files they name, and prints what it finds in the lines the shell
// watches. Run under its own name it lists and restores quarantined files.

#include <errno.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge_texts.h"
#include "clamav_daemon.h"
#include "clamav_engine.h"
#include "clamav_names.h"
#include "clamav_quarantine.h"
#include "clamav_results.h"
#include "dos_path.h"
#include "folder_walk.h"
#include "report.h"
#include "tail.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0"
#endif

namespace outside {
namespace {

constexpr std::size_t kFoundWidth = 79;
constexpr auto kProgress = std::chrono::seconds(3);

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name a program was started under, without folder and extension, upper-cased.
std::string RoleName(const std::string& program) {
  std::string name = program.substr(program.rfind('/') + 1);
  return Upper(name.substr(0, name.find('.')));
}

// Switches that have no meaning for files on Linux; each run says so once.
void SayIgnored(const CommandTail& tail, std::initializer_list<const char*> names, Report& report) {
  std::string ignored;
  for (const char* name : names) {
    if (tail.Has(name)) ignored += std::string(" /") + name;
  }
  if (!ignored.empty()) report.Line(texts::kIgnored + ignored);
}

// One entry of the walk: a file for the engine, or one that cannot be scanned.
struct Item {
  std::string path;
  std::string not_scanned;  // why; empty for a file the engine gets
};

std::string WhyNot(const WalkEntry& entry) {
  switch (entry.problem) {
    case WalkProblem::kNone:
      return {};
    case WalkProblem::kFileUnreadable:
      return texts::kFileUnreadable;
    case WalkProblem::kFolderUnreadable:
      return texts::kFolderUnreadable;
    case WalkProblem::kTooDeep:
      return texts::kTooDeep;
  }
  return {};
}

// The host path with the folder of its drive resolved: the drive may be mapped to a
// linked folder, but nothing below it is followed.
std::string WithDriveResolved(const DriveMap& drives, const std::string& host) {
  std::optional<std::string> drive;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto folder = drives.Folder(letter);
    if (!folder || folder->empty() || (drive && drive->size() >= folder->size())) continue;
    if (host == *folder || host.compare(0, folder->size() + 1, *folder + "/") == 0) drive = folder;
  }
  if (!drive) return host;
  char* real = realpath(drive->c_str(), nullptr);
  if (!real) return host;
  std::string resolved = real + host.substr(drive->size());
  std::free(real);
  return resolved;
}

// The host path of the command tail's target. An alias the scanner printed stands for
// its file. The drive's folder is resolved, so that no path of the walk holds a link.
std::optional<std::string> TargetHost(const CommandTail& tail, const DriveMap& drives,
                                      const Quarantine& quarantine, Report& report) {
  std::string host;
  if (IsAlias(tail.target)) {
    const auto aliased = quarantine.AliasTarget(tail.target);
    if (!aliased) {
      report.Line(texts::NoAlias(tail.target));
      return std::nullopt;
    }
    host = *aliased;
  } else if (const auto mapped = drives.ToHost(tail.target)) {
    host = *mapped;
  } else {
    report.Line(texts::NoDrive(PlainLine(tail.target.substr(0, 2))));
    return std::nullopt;
  }
  return WithDriveResolved(drives, host);
}

// The word that names a file on the shell's screen: its DOS path, or an alias that
// the disinfector maps back.
std::string ShownName(const std::string& host, const DriveMap& drives, char drive,
                      Quarantine& quarantine) {
  const auto dos = drives.ToDos(host);
  if (dos && IsSafeDosWord(*dos, host)) return *dos;
  const std::string alias = AliasFor(dos ? (*dos)[0] : drive, host);
  quarantine.RememberAlias(alias, host);
  return alias;
}

// "  Found <signature> [ID]" cut to the output window's width.
std::string FoundLine(const std::string& signature, const std::string& id) {
  const std::string tag = " [" + id + "]";
  std::string shown = PlainLine(signature);
  const std::size_t room = kFoundWidth - 8 - tag.size();
  if (shown.size() > room) shown.resize(room);
  return texts::kFound + shown + tag;
}

std::vector<std::string> DataFilesOf(const CommandTail& tail, const DriveMap& drives,
                                     Report& report, bool& bad) {
  std::vector<std::string> files;
  const auto name = tail.Value("EXT");
  if (!name) return files;
  const auto host = drives.ToHost(*name);
  struct stat info {};
  const int error = !host ? ENOENT : stat(host->c_str(), &info) == 0 ? 0 : errno;
  if (error == ENOENT || error == ENOTDIR) {
    report.Line(texts::DataFileMissing(PlainLine(*name)));
  } else if (error != 0) {
    report.Line(texts::DataFileUnusable(PlainLine(*name), std::strerror(error)));
  } else if (!S_ISREG(info.st_mode)) {
    report.Line(texts::DataFileUnusable(PlainLine(*name), texts::kNoFile));
  } else {
    files.push_back(*host);
    return files;
  }
  bad = true;
  return files;
}

// KORVANE_SCAN_MAX: the size limit the user asked for, as engine options ("500M",
// "2G"; megabytes without a unit). The engine scans at most 2 GiB - 1 of a file.
std::optional<std::vector<std::string>> LimitOptions(Report& report) {
  const char* value = std::getenv("KORVANE_SCAN_MAX");
  if (!value || !*value) return std::vector<std::string>{};
  char* end = nullptr;
  errno = 0;
  unsigned long long megabytes = std::strtoull(value, &end, 10);
  const std::string unit = Upper(end ? end : "");
  if (end == value || !std::isdigit(static_cast<unsigned char>(*value)) || errno != 0 ||
      (unit != "" && unit != "M" && unit != "G") || megabytes == 0) {
    report.Line(texts::BadScanMax(PlainLine(value)));
    return std::nullopt;
  }
  if (unit == "G") megabytes = megabytes > 4096 ? 4096 * 1024 : megabytes * 1024;
  const std::string size = std::to_string(std::min<unsigned long long>(megabytes, 2047)) + "M";
  return std::vector<std::string>{"--max-filesize=" + size, "--max-scansize=" + size};
}

// What both roles share: the drive map, the report after /REPORT, the quarantine,
// and the engine's run with its end.
class BridgeRun {
 public:
  BridgeRun(const CommandTail& tail, const std::string& title)
      : drives(DriveMap::FromEnvironment()), report(ReportPath(tail, drives)) {
    Report::Say(title);
    if (report.Failed()) Report::Say(texts::kReportUnwritable);
    report.Note(title + " report");
    calls.say = [this](const std::string& line) { report.Line(line); };
  }

  // The result of an item, with the descriptor the servers scanned for an infected
  // file (else -1; the run closes it after).
  using OnResult = std::function<void(const Item&, const FileResult&, int scanned)>;

  // Walks the target `host` and has ClamAV scan its files: with clamd servers (no data
  // file and no engine option wanted) each file goes to them as the walk opens it, and
  // clamscan takes what no server answered; else clamscan scans the walk's list. Every
  // item's result is handed on once, in the walk's order. Returns the exit status when
  // the run cannot go on.
  std::optional<int> WalkAndScan(const CommandTail& tail, const std::string& host,
                                 FileChoice choice, const EngineSetup& setup, bool clean_up,
                                 const OnResult& on_result) {
    on_result_ = &on_result;
    if (tail.Has("E")) choice.extra_extensions = tail.switches.at("E");
    auto next = std::chrono::steady_clock::now() + kProgress;
    choice.after_folder = [&](std::size_t found) {
      if (std::chrono::steady_clock::now() < next) return;
      report.Line(texts::FoundSoFar(found));
      next = std::chrono::steady_clock::now() + kProgress;
    };
    choice.root_links = false;
    const bool servers_may_serve = setup.data_files.empty() && setup.options.empty();
    bool servers_asked = false;
    std::string servers_failure;
    const int error = WalkFiles(host, choice, [&](const WalkEntry& entry) {
      if (quarantine.Holds(entry.path)) return;
      const std::string why = WhyNot(entry);
      items_.push_back({entry.path, why});
      results_.emplace_back();
      const std::size_t index = items_.size() - 1;
      if (!why.empty()) {
        Settle(index, {Verdict::kNotScanned, why});
        return;
      }
      // The servers are asked when there is a file for them.
      if (servers_may_serve && !servers_asked) {
        servers_asked = true;
        daemon_ = StartDaemon(clean_up, servers_failure);
      }
      if (daemon_) daemon_->Add(index, entry.file);
    });
    if (error == ENOENT || error == ENOTDIR) {
      report.Line(texts::DoesNotExist(PlainLine(tail.target)));
      return 1;
    }
    if (error == ELOOP) {
      report.Line(texts::IsALink(PlainLine(tail.target)));
      return 1;
    }
    if (error != 0) {
      report.Line(texts::Unreadable(PlainLine(tail.target), std::strerror(error)));
      return 1;
    }
    if (!servers_failure.empty()) {
      report.Line(servers_failure);
      return 2;
    }
    std::vector<std::size_t> pending;
    if (daemon_) {
      pending = daemon_->Finish();
    } else {
      for (std::size_t i = 0; i < results_.size(); ++i) {
        if (!results_[i]) pending.push_back(i);
      }
    }
    if (!BrokenOff() && (!pending.empty() || !daemon_)) {
      std::vector<std::string> paths;
      for (const std::size_t i : pending) paths.push_back(items_[i].path);
      calls.result = [&](std::size_t index, const FileResult& result) {
        Settle(pending[index], result);
      };
      const std::string failure = ScanWithClamAV(paths, setup, calls);
      if (!failure.empty()) {
        report.Line(failure);
        // Without servers nothing could scan; after them, the files they left are named.
        if (!daemon_) return 2;
        for (const std::size_t i : pending) {
          if (!results_[i]) Settle(i, {Verdict::kNotScanned, texts::kNoEngineLeft});
        }
      }
    }
    if (BrokenOff()) {
      // A break typed at a terminal was shown there already (by the terminal, or by
      // the shell that passed it on): the report alone gets the mark.
      if (isatty(STDIN_FILENO)) {
        report.Note(texts::kBreak);
      } else {
        report.Line(texts::kBreak);
      }
      return 3;
    }
    return std::nullopt;
  }

  std::size_t listed() const { return items_.size(); }

  DriveMap drives;
  Report report;
  Quarantine quarantine;
  EngineCalls calls;

 private:
  std::unique_ptr<DaemonEngine> StartDaemon(bool clean_up, std::string& failure) {
    DaemonEngine::Calls daemon_calls;
    daemon_calls.say = calls.say;
    daemon_calls.stop = [] { return BrokenOff(); };
    daemon_calls.keep_infected = clean_up;
    daemon_calls.answer = [this](std::size_t index, const ClamdAnswer& answer) {
      Settle(index, ResultOfClamd(answer));
    };
    return DaemonEngine::Start(std::move(daemon_calls), failure);
  }

  // Item `index` has its result: every item up to the first without one goes on.
  void Settle(std::size_t index, const FileResult& result) {
    if (results_[index]) return;
    results_[index] = result;
    for (; settled_ < results_.size() && results_[settled_]; ++settled_) {
      const int scanned = daemon_ ? daemon_->TakeInfected(settled_) : -1;
      (*on_result_)(items_[settled_], *results_[settled_], scanned);
      if (scanned >= 0) close(scanned);
    }
  }

  std::vector<Item> items_;
  std::vector<std::optional<FileResult>> results_;
  std::size_t settled_ = 0;
  const OnResult* on_result_ = nullptr;
  std::unique_ptr<DaemonEngine> daemon_;

  static std::string ReportPath(const CommandTail& tail, const DriveMap& drives) {
    const auto name = tail.Value("REPORT");
    return name ? drives.ToHost(*name).value_or("") : "";
  }
};

int Scan(const CommandTail& tail) {
  if (tail.target.empty()) {
    std::fprintf(stderr, "%s\n", texts::kScanUsage);
    return 1;
  }
  BridgeRun run(tail, texts::kScanTitle);
  Report& report = run.report;
  SayIgnored(tail, {"M", "MANY", "UNATTEND", "AV", "RV", "CV"}, report);
  if (tail.Has("D")) {
    report.Line(texts::kNoDelete);
  }
  bool bad = false;
  EngineSetup setup;
  setup.data_files = DataFilesOf(tail, run.drives, report, bad);
  if (bad) return 1;
  if (tail.Has("NLZ")) setup.options.push_back("--scan-archive=no");
  if (tail.Has("X")) setup.options.push_back("--detect-pua=yes");
  const auto limits = LimitOptions(report);
  if (!limits) return 1;
  setup.options.insert(setup.options.end(), limits->begin(), limits->end());

  FileChoice choice;
  choice.subfolders = tail.Has("SUB");
  choice.all_files = tail.Has("A");
  const auto host = TargetHost(tail, run.drives, run.quarantine, report);
  if (!host) return 1;
  run.quarantine.RememberDataFiles(setup.data_files);
  const char drive = run.drives.ToDos(*host).value_or("C:")[0];
  const auto shown = [&](const std::string& path) {
    return ShownName(path, run.drives, drive, run.quarantine);
  };
  report.Line(texts::Scanning(shown(*host), choice.subfolders));

  std::size_t clean = 0, infected = 0, not_scanned = 0;
  const auto status = run.WalkAndScan(
      tail, *host, choice, setup, false, [&](const Item& item, const FileResult& result, int) {
        switch (result.verdict) {
          case Verdict::kClean:
            ++clean;
            break;
          case Verdict::kInfected:
            ++infected;
            report.Line(texts::Infected(shown(item.path)));
            report.Line(FoundLine(result.detail, VirusIdFor(result.detail)));
            break;
          case Verdict::kNotScanned:
            ++not_scanned;
            report.Line(texts::NotScanned(shown(item.path), PlainLine(result.detail)));
            break;
        }
      });
  if (status) return *status;
  report.Line("");
  report.Line(texts::Counts(run.listed(), clean, infected, not_scanned));
  return infected || not_scanned ? 1 : 0;
}

int Clean(const CommandTail& tail) {
  if (tail.target.empty() || tail.virus_id.size() < 3 || tail.virus_id.back() != ']') {
    std::fprintf(stderr, "%s\n", texts::kCleanUsage);
    return 1;
  }
  BridgeRun run(tail, texts::kCleanTitle);
  Report& report = run.report;
  SayIgnored(tail, {"MANY"}, report);
  const std::string id = Upper(tail.virus_id.substr(1, tail.virus_id.size() - 2));
  bool bad = false;
  EngineSetup setup;
  setup.data_files = DataFilesOf(tail, run.drives, report, bad);
  if (bad) return 1;
  if (!tail.Has("EXT")) setup.data_files = run.quarantine.DataFiles();
  const auto limits = LimitOptions(report);
  if (!limits) return 1;
  setup.options = *limits;

  FileChoice choice;
  choice.subfolders = true;
  choice.all_files = tail.Has("A");
  const auto host = TargetHost(tail, run.drives, run.quarantine, report);
  if (!host) return 1;
  const char drive = run.drives.ToDos(*host).value_or("C:")[0];
  const auto shown = [&](const std::string& path) {
    return ShownName(path, run.drives, drive, run.quarantine);
  };
  report.Line(texts::LookingFor(PlainLine(id), shown(*host)));

  std::size_t moved = 0, failed = 0, not_scanned = 0;
  const auto status = run.WalkAndScan(
      tail, *host, choice, setup, true,
      [&](const Item& item, const FileResult& result, int scanned) {
        if (result.verdict == Verdict::kNotScanned) {
          ++not_scanned;
          report.Line(texts::NotScanned(shown(item.path), PlainLine(result.detail)));
          return;
        }
        if (result.verdict != Verdict::kInfected || VirusIdFor(result.detail) != id) return;
        // The very file the servers scanned is the one that is hashed and moved.
        std::string why;
        if (const auto number = run.quarantine.Take(item.path, result.detail, id, why, scanned)) {
          ++moved;
          report.Line(texts::Moved(shown(item.path), *number));
        } else {
          ++failed;
          report.Line(texts::Stays(shown(item.path), id, PlainLine(why)));
        }
      });
  if (status) return *status;
  if (moved == 0 && failed == 0) {
    report.Line(texts::NoneFound(PlainLine(id)));
  } else {
    report.Line(texts::MovedCount(moved, PlainLine(run.quarantine.folder())));
  }
  return failed == 0 && not_scanned == 0 ? 0 : 1;
}

int List() {
  const Quarantine quarantine;
  const auto records = quarantine.Records();
  if (records.empty()) Report::Say(texts::EmptyQuarantine(quarantine.folder()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const QuarantineRecord& r = records[i];
    Report::Say(std::to_string(i + 1) + "  " + r.time + "  [" + r.id + "]  " +
                PlainLine(r.original) + (r.restored ? texts::kRestoredMark : ""));
  }
  return 0;
}

int Restore(const std::string& number_text) {
  const bool digits = !number_text.empty() && number_text.size() <= 9 &&
                      std::all_of(number_text.begin(), number_text.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c)) != 0;
                      });
  if (!digits) {
    std::fprintf(stderr, "%s\n", texts::NoRecordNumber(PlainLine(number_text)).c_str());
    return 2;
  }
  const std::size_t number = std::stoul(number_text);
  Quarantine quarantine;
  const auto records = quarantine.Records();
  const std::string why = quarantine.Restore(number);
  if (!why.empty()) {
    std::fprintf(stderr, "korvane-clamav: %s.\n", PlainLine(why).c_str());
    return 1;
  }
  Report::Say(texts::Restored(PlainLine(records[number - 1].original)));
  return 0;
}

int Own(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--version") {
    Report::Say("korvane-clamav " KORVANE_VERSION);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--list") return List();
  if (args.size() == 2 && args[0] == "--restore") return Restore(args[1]);
  if (args.size() == 1 && args[0] == "--help") {
    Report::Say(texts::kOwnUsage);
    return 0;
  }
  std::fprintf(stderr, "%s\n", texts::kOwnUsage);
  return 2;
}

// The walk holds a descriptor for each folder on its way down: a deep tree may use
// all the descriptors the system allows this process.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

int Main(int argc, char** argv) {
  RaiseDescriptorLimit();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string role = RoleName(argc > 0 ? argv[0] : "");
  if (role == "KORVANE-CLAMAV") return Own(args);
  const auto tail = ParseCommandTail(args);
  CatchBreak();
  return role.find("CLEAN") != std::string::npos ? Clean(tail) : Scan(tail);
}

}  // namespace
}  // namespace outside

// Whatever goes wrong ends in one line on standard error and status 1, never in an
// abort.
int main(int argc, char** argv) {
  try {
    return outside::Main(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", outside::texts::Failed(error.what()).c_str());
  } catch (...) {
    std::fprintf(stderr, "%s\n", outside::texts::Failed(outside::texts::kUnexpected).c_str());
  }
  return 1;
}
