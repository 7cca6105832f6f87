#pragma once
// A fresh machine for a test: a temporary folder as drive C:, a chosen host
// environment, and a host with nothing behind it.

#include <string>
#include <vector>

#include "pc/host/null_host.h"
#include "pc/machine.h"
#include "support/process.h"

namespace korvane::test {

struct TestMachine {
  explicit TestMachine(const std::string& folder, pc::MachineProfile profile = {},
                       std::vector<std::string> env = {}) {
    pc::DosSetup setup;
    setup.start_folder = folder;
    setup.host_environment = std::move(env);
    machine = std::make_unique<pc::Machine>(profile, pc::Clock(pc::DateTime{}), host, setup);
  }
  pc::NullHost host;
  std::unique_ptr<pc::Machine> machine;
};

}  // namespace korvane::test
