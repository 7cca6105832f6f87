// korvane: the menu shell.

#include <cstdio>

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0"
#endif

#include "base/config.h"
#include "core/shell.h"
#include "pc/host/host_factory.h"
#include "pc/installed_layout.h"
#include "pc/machine.h"
#include "pc/program_main.h"

namespace {

// The shell's own parameter for users; the service switches stay unlisted.
constexpr const char* kProgramParameters =
    "program parameters:\n"
    "  /AUTO=drives[,QUIT]   scan the drives (such as /AUTO=AC) at start-up; QUIT ends then\n"
    "the environment variables it reads, and those of the ClamAV bridge: korvane(1),\n"
    "section ENVIRONMENT\n";

int RunShell(int argc, char** argv) {
  const auto parsed = pc::ParseHostOptions(argc, argv);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "korvane: %s\n", parsed.error.c_str());
    // --help asks for the text: it goes to standard output.
    std::fputs((pc::HostOptionsUsage("korvane") + kProgramParameters).c_str(),
               parsed.error.empty() ? stdout : stderr);
    return parsed.error.empty() ? 0 : 2;
  }
  const pc::HostOptions& options = *parsed.options;
  if (options.show_version) {
    std::puts("korvane " KORVANE_VERSION);
    return 0;
  }
  pc::DosSetup dos_setup;
  dos_setup.drives = options.drives;
  const pc::InstalledLayout layout = pc::UseInstalledLayout(
      options, korvane::Config::ConfigFileNameFor(options.program_path), dos_setup);
  if (!layout.error.empty()) {
    std::fprintf(stderr, "korvane: %s\n", layout.error.c_str());
    return 2;
  }
  auto choice = pc::MakeHost(options, pc::HostKind::kWindow);
  if (!choice.host) {
    std::fprintf(stderr, "korvane: %s\n", choice.error.c_str());
    return 2;
  }
  pc::Machine machine(options.profile, choice.clock, *choice.host, dos_setup);
  korvane::Shell shell(machine, options.program_path, options.program_args,
                       {.DataHome = layout.data_home,
                        .DataFolder = pc::DataFolder(false).value_or(""),
                        .Headless = options.host == pc::HostKind::kHeadless});
  const int status = shell.Run();
  // A program ended by the host for staying quiet: the run did not do all it was
  // given (the host said so on standard error), which says more than a find.
  if ((status == 0 || status == korvane::kExitInfectedSeen ||
       status == korvane::kExitScanIncomplete || status == korvane::kExitSignaturesOld) &&
      choice.host->EndedAProgram()) {
    return choice.host->ExitStatus(3);
  }
  return choice.host->ExitStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
  return pc::GuardedMain("korvane", [&] { return RunShell(argc, argv); });
}
