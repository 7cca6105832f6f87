// korvane-update: the update utility.

#include <cstdio>

#ifndef KORVANE_VERSION
// Builds that define no version print "korvane-update 0".
#define KORVANE_VERSION "0"
#endif

#include "base/host_texts.h"
#include "pc/host/host_factory.h"
#include "pc/installed_layout.h"
#include "pc/machine.h"
#include "pc/program_main.h"
#include "update/batch_update.h"
#include "update/update_utility.h"

namespace {

constexpr const char* kProgramParameters =
    "program parameters (the last one counts):\n"
    "  /QUICKCGA             colour at once\n"
    "  /MONO                 grey shades\n";

// The batch options come out first, so the host parser sees only the program name and what
// remains. A batch usage error is reported in place of the parser's.
int RunUpdate(int argc, char** argv) {
  using korvane::update::BatchUsage;
  const auto batch = korvane::update::TakeBatchArguments(argc, argv);
  std::vector<const char*> rest;
  for (const std::string& arg : batch.rest) rest.push_back(arg.c_str());
  const auto parsed = pc::ParseHostOptions(static_cast<int>(rest.size()), rest.data());
  const std::string error = !batch.error.empty() ? batch.error : parsed.error;
  // A missing option set or an error ends here: status 0 when nothing went wrong, 2 with the error
  // line otherwise.
  if (!parsed.options || !error.empty()) {
    if (!error.empty()) std::fprintf(stderr, "korvane-update: %s\n", error.c_str());
    // --help asks for the text: it goes to standard output.
    std::fputs((pc::HostOptionsUsage("korvane-update") + kProgramParameters + BatchUsage()).c_str(),
               error.empty() ? stdout : stderr);
    return error.empty() ? 0 : 2;
  }
  pc::HostOptions options = *parsed.options;
  if (options.show_version) {
    std::puts("korvane-update " KORVANE_VERSION);
    return 0;
  }
  // A batch run has no screen, so a window or terminal host or a keys file is refused. Any other
  // host kind is replaced by the headless one.
  if (batch.batch) {
    if (options.host == pc::HostKind::kWindow || options.host == pc::HostKind::kTerminal ||
        options.keys_file) {
      std::fprintf(stderr, "korvane-update: %s\n",
                   std::string(korvane::host_texts::kBatchWithoutScreen).c_str());
      return 2;
    }
    options.host = pc::HostKind::kHeadless;
  }
  pc::DosSetup dos_setup;
  dos_setup.drives = options.drives;
  // The installed layout is looked up by the configuration file's name and given `dos_setup`
  // before the machine is built from it.
  if (const std::string layout_error =
          pc::UseInstalledLayout(options, "KORVANE.CFG", dos_setup).error;
      !layout_error.empty()) {
    std::fprintf(stderr, "korvane-update: %s\n", layout_error.c_str());
    return 2;
  }
  auto choice = pc::MakeHost(options, pc::HostKind::kTerminal);
  if (!choice.host) {
    std::fprintf(stderr, "korvane-update: %s\n", choice.error.c_str());
    return 2;
  }
  pc::Machine machine(options.profile, choice.clock, *choice.host, dos_setup);
  // A batch run returns RunBatch's status directly; only the screen run passes its status through
  // the host's ExitStatus.
  if (batch.batch) return korvane::update::RunBatch(machine, *batch.batch, stdout, stderr);
  korvane::update::UpdateUtility utility(machine, options.program_args);
  const int status = utility.Run();
  return choice.host->ExitStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
  return pc::GuardedMain("korvane-update", [&] { return RunUpdate(argc, argv); });
}
