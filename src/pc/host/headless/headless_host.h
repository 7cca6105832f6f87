#pragma once
// No display: input only from a script, time virtual. (Script engine to come.)

#include <cstdio>

#include "pc/host.h"
#include "pc/host_options.h"

namespace pc {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(const HostOptions& options);
  void Wait(WaitKind kind, std::optional<Millis> until) override;
  void ConsoleEcho(std::string_view bytes) override;
};

}  // namespace pc
