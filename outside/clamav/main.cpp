// korvane-clamav: the ClamAV bridge. Installed as the scanner, the network scanner
// and the disinfector, it takes the command tails the shell builds, has ClamAV
// scan the files they name, and prints what it finds in the lines the shell
// watches. Run under its own name, or as korvane-quarantine, it lists and restores
// quarantined files.

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "clamav/break_off.h"
#include "clamav/bridge_texts.h"
#include "clamav/flows.h"
#include "clamav/names.h"
#include "common/report.h"
#include "common/tail.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0"
#endif

namespace outside {
namespace {

// The name a program was started under, without folder and extension, upper-cased.
std::string RoleName(const std::string& program) {
  std::string name = program.substr(program.rfind('/') + 1);
  return Upper(name.substr(0, name.find('.')));
}

// Under `command`, one of its own names: the quarantine commands, never a scan.
int Own(const std::string& command, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--version") {
    Report::Say(command + " " KORVANE_VERSION);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--list") return ListQuarantine(command);
  if (args.size() == 2 && args[0] == "--restore") return RestoreFromQuarantine(command, args[1]);
  if (args.size() == 1 && args[0] == "--help") {
    Report::Say(texts::OwnUsage(command));
    return 0;
  }
  std::fprintf(stderr, "%s\n", texts::OwnUsage(command).c_str());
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
  for (const char* own : {texts::kOwnName, texts::kQuarantineName}) {
    if (role == Upper(own)) return Own(own, args);
  }
  const auto tail = ParseCommandTail(args);
  CatchBreak();
  return role.find("CLEAN") != std::string::npos ? CleanUp(tail) : Scan(tail);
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
