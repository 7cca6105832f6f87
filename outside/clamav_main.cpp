// korvane-clamav: the ClamAV bridge. Installed as the scanner, the network scanner
// and the disinfector, it takes the command tails the shell builds, has ClamAV
// scan the files they name, and prints what it finds in the lines the shell
// watches. Run under its own name it lists and restores quarantined files.

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clamav_engine.h"
#include "clamav_names.h"
#include "clamav_quarantine.h"
#include "clamav_results.h"
#include "clamav_texts.h"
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

std::string Files(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " file" : " files");
}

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
  if (!ignored.empty()) report.Line("No meaning on Linux, ignored:" + ignored);
}

// One entry of the walk: a file for the engine, or one that cannot be scanned.
struct Item {
  std::string path;
  std::string not_scanned;  // why; empty for a file the engine gets
};

struct Target {
  std::string host;
  std::vector<Item> items;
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

// The files of the command tail's target, the quarantine left out. An alias the
// scanner printed stands for its file. No link below the drive's folder is followed,
// so that no path of the walk holds one.
std::optional<Target> FindTarget(const CommandTail& tail, const DriveMap& drives,
                                 const Quarantine& quarantine, FileChoice choice, Report& report) {
  Target target;
  if (IsAlias(tail.target)) {
    const auto host = quarantine.AliasTarget(tail.target);
    if (!host) {
      report.Line(tail.target + " is no name this bridge gave; nothing was done.");
      return std::nullopt;
    }
    target.host = *host;
  } else if (const auto host = drives.ToHost(tail.target)) {
    target.host = *host;
  } else {
    report.Line("Drive " + PlainLine(tail.target.substr(0, 2)) + " is not available.");
    return std::nullopt;
  }
  if (tail.Has("E")) choice.extra_extensions = tail.switches.at("E");
  auto next = std::chrono::steady_clock::now() + kProgress;
  choice.after_folder = [&](std::size_t found) {
    if (std::chrono::steady_clock::now() < next) return;
    report.Line(Files(found) + " found so far");
    next = std::chrono::steady_clock::now() + kProgress;
  };
  target.host = WithDriveResolved(drives, target.host);
  choice.root_links = false;
  const int error = WalkFiles(target.host, choice, [&](const WalkEntry& entry) {
    if (quarantine.Holds(entry.path)) return;
    target.items.push_back({entry.path, WhyNot(entry)});
  });
  if (error == ENOENT || error == ENOTDIR) {
    report.Line(PlainLine(tail.target) + " does not exist.");
    return std::nullopt;
  }
  if (error == ELOOP) {
    report.Line(texts::IsALink(PlainLine(tail.target)));
    return std::nullopt;
  }
  if (error != 0) {
    report.Line(PlainLine(tail.target) + " cannot be read: " + std::strerror(error) + ".");
    return std::nullopt;
  }
  return target;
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
  return "  Found " + shown + tag;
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
    report.Line(texts::DataFileUnusable(PlainLine(*name), "it is no file"));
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
    if (report.Failed()) Report::Say("The report file cannot be written.");
    report.Note(title + " report");
    calls.say = [this](const std::string& line) { report.Line(line); };
  }

  // Runs ClamAV over the target's files and hands on every item's result once, in
  // the walk's order; the exit status when the run cannot go on.
  std::optional<int> Engine(const Target& target, const EngineSetup& setup,
                            const std::function<void(const Item&, const FileResult&)>& on_result) {
    std::vector<std::string> paths;
    std::vector<std::size_t> item_of;
    for (std::size_t i = 0; i < target.items.size(); ++i) {
      if (!target.items[i].not_scanned.empty()) continue;
      paths.push_back(target.items[i].path);
      item_of.push_back(i);
    }
    std::size_t next = 0;
    const auto up_to = [&](std::size_t end) {
      for (; next < end; ++next) {
        const Item& item = target.items[next];
        if (!item.not_scanned.empty()) on_result(item, {Verdict::kNotScanned, item.not_scanned});
      }
    };
    calls.result = [&](std::size_t index, const FileResult& result) {
      up_to(item_of[index]);
      on_result(target.items[item_of[index]], result);
      next = item_of[index] + 1;
    };
    const std::string failure = ScanWithClamAV(paths, setup, calls);
    if (!failure.empty()) {
      report.Line(failure);
      return 2;
    }
    if (BrokenOff()) {
      // A break typed at a terminal was shown there already (by the terminal, or by
      // the shell that passed it on): the report alone gets the mark.
      if (isatty(STDIN_FILENO)) {
        report.Note("^C");
      } else {
        report.Line("^C");
      }
      return 3;
    }
    up_to(target.items.size());
    return std::nullopt;
  }

  DriveMap drives;
  Report report;
  Quarantine quarantine;
  EngineCalls calls;

 private:
  static std::string ReportPath(const CommandTail& tail, const DriveMap& drives) {
    const auto name = tail.Value("REPORT");
    return name ? drives.ToHost(*name).value_or("") : "";
  }
};

int Scan(const CommandTail& tail) {
  if (tail.target.empty()) {
    std::fprintf(
        stderr,
        "Usage: SCAN drive:[\\path] [/SUB] [/A] [/E extensions] [/EXT file] [/REPORT file]\n");
    return 1;
  }
  BridgeRun run(tail, "Korvane ClamAV bridge");
  Report& report = run.report;
  SayIgnored(tail, {"M", "MANY", "UNATTEND", "AV", "RV", "CV"}, report);
  if (tail.Has("D")) {
    report.Line("/D: nothing is deleted here; Clean Up moves files to quarantine.");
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
  const auto target = FindTarget(tail, run.drives, run.quarantine, choice, report);
  if (!target) return 1;
  run.quarantine.RememberDataFiles(setup.data_files);
  const char drive = run.drives.ToDos(target->host).value_or("C:")[0];
  const auto shown = [&](const std::string& host) {
    return ShownName(host, run.drives, drive, run.quarantine);
  };
  report.Line("Scanning " + shown(target->host) + (choice.subfolders ? " and its subfolders" : "") +
              ", " + Files(target->items.size()));

  std::size_t clean = 0, infected = 0, not_scanned = 0;
  const auto status = run.Engine(*target, setup, [&](const Item& item, const FileResult& result) {
    switch (result.verdict) {
      case Verdict::kClean:
        ++clean;
        break;
      case Verdict::kInfected:
        ++infected;
        report.Line(shown(item.path) + "  infected");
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
  report.Line(texts::Counts(target->items.size(), clean, infected, not_scanned));
  return infected || not_scanned ? 1 : 0;
}

int Clean(const CommandTail& tail) {
  if (tail.target.empty() || tail.virus_id.size() < 3 || tail.virus_id.back() != ']') {
    std::fprintf(
        stderr,
        "Usage: CLEAN drive:[\\path] [virus] [/A] [/E extensions] [/EXT file] [/REPORT file]\n");
    return 1;
  }
  BridgeRun run(tail, "Korvane ClamAV bridge, Clean Up");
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
  const auto target = FindTarget(tail, run.drives, run.quarantine, choice, report);
  if (!target) return 1;
  const char drive = run.drives.ToDos(target->host).value_or("C:")[0];
  const auto shown = [&](const std::string& host) {
    return ShownName(host, run.drives, drive, run.quarantine);
  };
  report.Line("Looking for [" + PlainLine(id) + "] in " + shown(target->host));

  std::size_t moved = 0, failed = 0, not_scanned = 0;
  const auto status = run.Engine(*target, setup, [&](const Item& item, const FileResult& result) {
    if (result.verdict == Verdict::kNotScanned) {
      ++not_scanned;
      report.Line(texts::NotScanned(shown(item.path), PlainLine(result.detail)));
      return;
    }
    if (result.verdict != Verdict::kInfected || VirusIdFor(result.detail) != id) return;
    std::string why;
    if (const auto number = run.quarantine.Take(item.path, result.detail, id, why)) {
      ++moved;
      report.Line(shown(item.path) + " moved to quarantine as number " + std::to_string(*number));
    } else {
      ++failed;
      report.Line(shown(item.path) + " holds [" + id + "] but stays: " + PlainLine(why));
    }
  });
  if (status) return *status;
  if (moved == 0 && failed == 0) {
    report.Line("No file holding [" + PlainLine(id) + "] was found; nothing was changed.");
  } else {
    report.Line(Files(moved) + " moved to quarantine in " + PlainLine(run.quarantine.folder()));
  }
  return failed == 0 && not_scanned == 0 ? 0 : 1;
}

int List() {
  const Quarantine quarantine;
  const auto records = quarantine.Records();
  if (records.empty()) Report::Say("Nothing in quarantine in " + quarantine.folder());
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
  Report::Say("Restored " + PlainLine(records[number - 1].original));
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

int Main(int argc, char** argv) {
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
    std::fprintf(stderr, "%s\n", outside::texts::Failed("an unexpected error").c_str());
  }
  return 1;
}
