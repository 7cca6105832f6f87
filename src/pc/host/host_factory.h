#pragma once
// Chooses and builds the host for a program from its host options.

#include <memory>
#include <string>

#include "pc/host.h"
#include "pc/host_options.h"

namespace pc {

struct HostChoice {
  std::unique_ptr<Host> host;
  std::string error;  // why no host could be made (for example no display)
};

// `preferred` is the program's default where the options name none.
HostChoice MakeHost(const HostOptions& options, HostKind preferred);

}  // namespace pc
