/*
 * BridgeRun carries a scan or Clean Up from the command tail to each file's result. The
 * constructor opens the report, Target turns the tail's target into a host path, and WalkAndScan
 * walks the files and gives each one a Pending slot in walk order. The engines may answer out of
 * that order, through Settle, while HandOnFront passes results to on_result only from the front.
 * When the walk ends early, SettleRest empties what is still held. Shown names each path by its
 * DOS path, or else by an alias it remembers in the quarantine.
 */
#include "clamav/bridge_run.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "clamav/break_off.h"
#include "clamav/bridge_texts.h"
#include "clamav/engine_choice.h"
#include "clamav/leave_out.h"
#include "clamav/names.h"
#include "clamav/real_name.h"
#include "common/cp437.h"

namespace outside {
namespace {

// Shortest gap between two "found so far" lines during the walk.
constexpr auto kProgress = std::chrono::seconds(3);

// An empty text means the file goes to an engine; any other text is the reason it was not scanned.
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
    case WalkProblem::kNotAFile:
      return texts::kNotOnDisk;
  }
  // Reached only by a value the switch does not list.
  return {};
}

// The host path with the folder of its drive resolved: the drive may be mapped to a
// linked folder, but nothing below it is followed.
std::string WithDriveResolved(const DriveMap& drives, const std::string& host) {
  std::optional<std::string> drive;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto folder = drives.Folder(letter);
    // The longest matching drive folder wins. With C: on /home/u and D: on /home/u/data, the host
    // /home/u/data/x gets D:. The "/" appended in the next line keeps /home/u from matching
    // /home/user.
    if (!folder || folder->empty() || (drive && drive->size() >= folder->size())) continue;
    if (host == *folder || host.compare(0, folder->size() + 1, *folder + "/") == 0) drive = folder;
  }
  if (!drive) return host;
  // Only the drive's own folder is resolved; the rest of the path is appended unchanged. If there
  // is no drive or realpath fails, the host path comes back as given.
  char* real = realpath(drive->c_str(), nullptr);
  if (!real) return host;
  std::string resolved = real + host.substr(drive->size());
  std::free(real);
  return resolved;
}

std::string ReportPath(const CommandTail& tail, const DriveMap& drives) {
  const auto name = tail.Value("REPORT");
  return name ? drives.ToHost(*name).value_or("") : "";
}

}  // namespace

BridgeRun::BridgeRun(const CommandTail& tail, const std::string& title)
    : drives(DriveMap::FromEnvironment()), report(ReportPath(tail, drives)) {
  Report::Say(title);
  if (report.Failed()) Report::Say(texts::kReportUnwritable);
  report.Note(title + " report");
}

void BridgeRun::SayIgnored(const CommandTail& tail, std::initializer_list<const char*> names) {
  std::string ignored;
  for (const char* name : names) {
    if (tail.Has(name)) ignored += std::string(" /") + name;
  }
  // A line appears only when at least one of the listed switches was given, for example "No
  // meaning on Linux, ignored: /D".
  if (!ignored.empty()) report.Line(texts::kIgnored + ignored);
}

std::optional<std::string> BridgeRun::Target(const CommandTail& tail) {
  std::string host;
  // An alias is looked up in the quarantine, any other target through the drive map. If neither
  // works, the line names only the target's first two characters as its drive.
  if (IsAlias(tail.target)) {
    const auto aliased = quarantine.AliasTarget(tail.target);
    if (!aliased) {
      report.Line(texts::NoAlias(PlainLine(tail.target)));
      return std::nullopt;
    }
    host = *aliased;
  } else if (const auto mapped = drives.ToHost(tail.target)) {
    host = *mapped;
  } else {
    report.Line(texts::NoDrive(PlainLine(tail.target.substr(0, 2))));
    return std::nullopt;
  }
  host = WithDriveResolved(drives, host);
  // If the resolved path has no DOS path, drive_ stays 'C'.
  drive_ = drives.ToDos(host).value_or("C:")[0];
  return host;
}

std::string BridgeRun::Shown(const std::string& host_path) {
  const auto dos = drives.ToDos(host_path);
  // The alias takes the drive of the DOS path when there is one, and the target's drive otherwise.
  if (dos && IsSafeDosWord(*dos, host_path)) return *dos;
  const std::string alias = AliasFor(dos ? (*dos)[0] : drive_, host_path);
  quarantine.RememberAlias(alias, host_path);
  return alias;
}

void BridgeRun::SayRealName(const std::string& host_path) {
  if (!IsAlias(Shown(host_path))) return;
  for (const std::string& line : RealNameLines(drives.ToDos(host_path).value_or(host_path))) {
    report.Line(ToCp437(line), line);
  }
}

std::optional<int> BridgeRun::WalkAndScan(const CommandTail& tail, const std::string& host,
                                          FileChoice choice, const EngineSetup& setup,
                                          bool clean_up, const OnResult& on_result) {
  on_result_ = &on_result;
  EngineSetup engine_setup = setup;
  struct stat target {};
  // A directory target is its own base folder. A file target uses its parent, so /x/y/f gives
  // /x/y.
  engine_setup.base_folder = stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode)
                                 ? host
                                 : host.substr(0, host.rfind('/'));
  const LeaveOutList leave_out = ReadLeaveOutList(drives, report);
  if (leave_out.in_force()) {
    // leave_out and this lambda live only for this call, and the walk ends inside it. Every match
    // adds one to excluded_.
    choice.excluded = [&](const std::string& name, const struct stat& info) {
      if (!leave_out.Lists(name, info)) return false;
      ++excluded_;
      return true;
    };
  }
  EngineChoice engines(
      engine_setup, clean_up, [this](const std::string& line) { report.Line(line); },
      [this](std::size_t index, const FileResult& result) { Settle(index, result); });
  // engines_ and on_result_ point at objects of this call; HandOnFront reaches them through these
  // pointers while the walk and Finish run.
  engines_ = &engines;
  if (tail.Has("E")) choice.extra_extensions = tail.switches.at("E");
  auto next = std::chrono::steady_clock::now() + kProgress;
  // Checked after each folder, so a line appears at most once every kProgress.
  choice.after_folder = [&](std::size_t found) {
    if (std::chrono::steady_clock::now() < next) return;
    report.Line(texts::FoundSoFar(found));
    next = std::chrono::steady_clock::now() + kProgress;
  };
  choice.root_links = false;
  choice.stop = [&engines] { return BrokenOff() || engines.CannotGoOn(); };
  choice.want_descriptor = [&engines] { return engines.WantsDescriptors(); };
  choice.leave_out = [this](const struct stat& folder) { return quarantine.IsFolder(folder); };
  std::size_t walked = 0;
  const int error = WalkFiles(host, choice, [&](const WalkEntry& entry) {
    // The slot is pushed before Settle or Add, so a result for this index always finds it.
    const std::size_t index = walked++;
    pending_.push_back({entry.path, std::nullopt});
    if (const std::string why = WhyNot(entry); !why.empty()) {
      Settle(index, {Verdict::kNotScanned, why});
    } else {
      engines.Add(index, entry.path, entry.file);
    }
  });
  // Every walk error ends the run with status 1; ELOOP means the target itself is a link.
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
  // A server failure ends the run with 2.
  if (!engines.servers_failure().empty()) {
    report.Line(engines.servers_failure());
    return 2;
  }
  const EngineChoice::End end = engines.Finish();
  signatures_old_ = engines.SignaturesOld();
  if (end == EngineChoice::End::kNothingScanned) return 2;
  // The engines stopped the scan without a break: results already in go on, and the rest are named
  // in the report.
  if (end == EngineChoice::End::kStopped && !BrokenOff()) {
    stopped_ = true;
    // The files no engine answered are still held, the last one walked among them.
    const std::string where = pending_.empty() ? host : pending_.back().path;
    report.Line(texts::ScanStopped(Shown(where), engines.stop_cause()));
    // What no engine answered is counted on the last line and named in the report
    // only: thousands of lines would bury the one that says why.
    SettleRest(true, true);
  }
  if (BrokenOff()) {
    broken_off_ = true;
    // Clean Up moves nothing more once asked to stop.
    SettleRest(!clean_up, false);
  }
  return std::nullopt;
}

int BridgeRun::SayBreak() {
  // A break typed at a terminal was shown there already (by the terminal, or by the
  // shell that passed it on): the report alone gets the mark.
  if (isatty(STDIN_FILENO)) {
    report.Note(texts::kBreak);
  } else {
    report.Line(texts::kBreak);
  }
  return 3;
}

void BridgeRun::Settle(std::size_t index, const FileResult& result) {
  // An index below settled_ was handed on already, and one past the deque was never walked; both
  // are ignored, as is a second result. With settled_ 5 and three pending, index 6 takes slot 1
  // and index 8 is dropped.
  if (index < settled_ || index - settled_ >= pending_.size()) return;
  auto& slot = pending_[index - settled_].result;
  if (slot) return;
  slot = result;
  while (!pending_.empty() && pending_.front().result) HandOnFront();
}

void BridgeRun::HandOnFront() {
  // The descriptor is taken for the front's index, passed with its result, then closed.
  const int scanned = engines_->TakeInfected(settled_);
  (*on_result_)(pending_.front().path, *pending_.front().result, scanned);
  if (scanned >= 0) close(scanned);
  pending_.pop_front();
  ++settled_;
}

void BridgeRun::SettleRest(bool hand_on, bool name_left) {
  while (!pending_.empty()) {
    const Pending& front = pending_.front();
    // With hand_on false, even results already in are counted as left.
    if (front.result && hand_on) {
      HandOnFront();
      continue;
    }
    // Without name_left, the files with no answer are only counted.
    if (!front.result && name_left) {
      report.Note(texts::NotScanned(Shown(front.path), texts::kNoEngineLeft));
    }
    ++left_;
    pending_.pop_front();
    ++settled_;
  }
}

}  // namespace outside
