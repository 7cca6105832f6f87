// korvane-update: the update utility.

#include <cstdio>

#include "pc/host/host_factory.h"
#include "pc/machine.h"
#include "update/update_utility.h"

int main(int argc, char** argv) {
  const auto parsed = pc::ParseHostOptions(argc, argv);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "korvane-update: %s\n", parsed.error.c_str());
    std::fputs(pc::HostOptionsUsage("korvane-update").c_str(), stderr);
    return parsed.error.empty() ? 0 : 2;
  }
  const pc::HostOptions& options = *parsed.options;
  auto choice = pc::MakeHost(options, pc::HostKind::kTerminal);
  if (!choice.host) {
    std::fprintf(stderr, "korvane-update: %s\n", choice.error.c_str());
    return 2;
  }
  pc::DosSetup dos_setup;
  dos_setup.drives = options.drives;
  pc::Machine machine(options.profile, choice.clock, *choice.host, dos_setup);
  korvane::update::UpdateUtility utility(machine, options.program_args);
  const int status = utility.Run();
  return choice.host->ExitStatus(status);
}
