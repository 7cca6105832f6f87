// korvane-clamav: the ClamAV bridge. Installed as the scanner, the network scanner
// and the disinfector, it takes the command tails the shell builds, has ClamAV
// scan the files they name, and prints what it finds in the lines the shell
// watches. Run under its own name it lists and restores quarantined files.

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clamav_engine.h"
#include "clamav_names.h"
#include "clamav_quarantine.h"
#include "dos_path.h"
#include "files.h"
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

struct Target {
  std::string host;
  std::vector<std::string> files;
};

// The files of the command tail's target, the quarantine left out. An alias the
// scanner printed stands for its file.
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
  const auto files = FilesToCheck(target.host, choice);
  if (!files) {
    report.Line(PlainLine(tail.target) + " does not exist.");
    return std::nullopt;
  }
  for (const auto& file : *files) {
    if (!quarantine.Holds(file)) target.files.push_back(file);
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
  if (!host || !std::filesystem::is_regular_file(*host)) {
    report.Line("The data file " + PlainLine(*name) + " does not exist.");
    bad = true;
    return files;
  }
  files.push_back(*host);
  return files;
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

  // Runs ClamAV over the files; the exit status when the run cannot go on.
  std::optional<int> Engine(const std::vector<std::string>& files, const EngineSetup& setup) {
    const std::string failure = ScanWithClamAV(files, setup, calls);
    if (!failure.empty()) {
      report.Line(failure);
      return 2;
    }
    if (BrokenOff()) {
      report.Line("^C");
      return 3;
    }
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
    Report::Say(
        "Usage: SCAN drive:[\\path] [/SUB] [/A] [/E extensions] [/EXT file] [/REPORT file]");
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
              ", " + Files(target->files.size()));

  std::size_t infected = 0, problems = 0;
  run.calls.answer = [&](std::size_t index, const std::string& answer) {
    const std::string signature = FoundSignature(answer);
    if (!signature.empty()) {
      ++infected;
      report.Line(shown(target->files[index]) + "  infected");
      report.Line(FoundLine(signature, VirusIdFor(signature)));
    } else if (answer != "OK" && answer != "Empty file") {
      ++problems;
      report.Line(shown(target->files[index]) + "  " + PlainLine(answer));
    }
  };
  if (const auto status = run.Engine(target->files, setup)) return *status;
  report.Line("");
  report.Line(Files(target->files.size()) + " scanned, " + std::to_string(infected) + " infected" +
              (problems ? ", " + std::to_string(problems) + " not scanned." : "."));
  return infected ? 1 : 0;
}

int Clean(const CommandTail& tail) {
  if (tail.target.empty() || tail.virus_id.size() < 3 || tail.virus_id.back() != ']') {
    Report::Say(
        "Usage: CLEAN drive:[\\path] [virus] [/A] [/E extensions] [/EXT file] [/REPORT file]");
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

  std::size_t moved = 0, failed = 0;
  run.calls.answer = [&](std::size_t index, const std::string& answer) {
    const std::string signature = FoundSignature(answer);
    if (signature.empty() || VirusIdFor(signature) != id) return;
    const std::string& file = target->files[index];
    std::string why;
    if (const auto number = run.quarantine.Take(file, signature, id, why)) {
      ++moved;
      report.Line(shown(file) + " moved to quarantine as number " + std::to_string(*number));
    } else {
      ++failed;
      report.Line(shown(file) + " holds [" + id + "] but stays: " + PlainLine(why));
    }
  };
  if (const auto status = run.Engine(target->files, setup)) return *status;
  if (moved == 0 && failed == 0) {
    report.Line("No file holding [" + PlainLine(id) + "] was found; nothing was changed.");
  } else {
    report.Line(Files(moved) + " moved to quarantine in " + PlainLine(run.quarantine.folder()));
  }
  return failed == 0 ? 0 : 1;
}

int List() {
  const Quarantine quarantine;
  const auto records = quarantine.Records();
  if (records.empty()) Report::Say("Nothing in quarantine in " + quarantine.folder());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const QuarantineRecord& r = records[i];
    Report::Say(std::to_string(i + 1) + "  " + r.time + "  [" + r.id + "]  " +
                PlainLine(r.original));
  }
  return 0;
}

int Restore(const std::string& number_text) {
  char* end = nullptr;
  const unsigned long number = std::strtoul(number_text.c_str(), &end, 10);
  if (number_text.empty() || *end != '\0') {
    Report::Say("korvane-clamav: --restore needs a record number (see --list).");
    return 2;
  }
  Quarantine quarantine;
  const auto records = quarantine.Records();
  const std::string why = quarantine.Restore(number);
  if (!why.empty()) {
    Report::Say("korvane-clamav: " + PlainLine(why) + ".");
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
  Report::Say(
      "usage: korvane-clamav --list | --restore N | --version\n"
      "Installed as SCAN.EXE, NETSCAN.EXE and CLEAN.EXE it is the shell's scanner and\n"
      "disinfector; --list shows the quarantine beside KORVANE.CFG, --restore N puts\n"
      "file N back where it was.");
  return args.size() == 1 && args[0] == "--help" ? 0 : 2;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string role = outside::RoleName(argc > 0 ? argv[0] : "");
  if (role == "KORVANE-CLAMAV") return outside::Own(args);
  const auto tail = outside::ParseCommandTail(args);
  outside::CatchBreak();
  return role.find("CLEAN") != std::string::npos ? outside::Clean(tail) : outside::Scan(tail);
}
