#pragma once
// A fresh machine for a test: a temporary folder as drive C:, a chosen host
// environment, and a host that records console output and ends every wait.

#include <string>
#include <vector>

#include "pc/machine.h"
#include "support/process.h"

namespace korvane::test {

class QuietHost : public pc::Host {
 public:
  void Wait(pc::WaitKind, std::optional<pc::Millis>) override { RequestClose(); }
  void ConsoleEcho(std::string_view bytes) override { console += bytes; }
  std::string console;
};

struct TestMachine {
  explicit TestMachine(const std::string& folder, pc::MachineProfile profile = {},
                       std::vector<std::string> env = {}) {
    pc::DosSetup setup;
    setup.start_folder = folder;
    setup.host_environment = std::move(env);
    machine = std::make_unique<pc::Machine>(profile, pc::Clock(pc::DateTime{}), host, setup);
  }
  QuietHost host;
  std::unique_ptr<pc::Machine> machine;
};

}  // namespace korvane::test
