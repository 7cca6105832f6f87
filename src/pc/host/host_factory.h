#pragma once
// Chooses and builds the host for a program from its host options.

#include <cstdint>
#include <memory>
#include <string>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/host_options.h"

namespace pc {

// Why no host was made.
enum class HostFailure : std::uint8_t {
  kNone,
  kOptions,      // what the options name cannot be used (the script, the text log)
  kUnavailable,  // no window or terminal can be had here
};

struct HostChoice {
  std::unique_ptr<Host> host;
  // The machine's clock for this host: virtual for headless runs (waits cost no
  // real time), with the real date unless --clock gives a start; real time otherwise.
  Clock clock;
  std::string error;  // why no host could be made (for example no display)
  HostFailure failure = HostFailure::kNone;
};

// `preferred` is the program's default where the options name none.
HostChoice MakeHost(const HostOptions& options, HostKind preferred);

}  // namespace pc
