#include "pc/host/headless/headless_host.h"

#include "pc/machine.h"

namespace pc {

HeadlessHost::HeadlessHost(const HostOptions& /*options*/) {}

void HeadlessHost::Wait(WaitKind kind, std::optional<Millis> until) {
  if (kind == WaitKind::kTime && until && machine_) {
    machine_->clock().Advance(*until - machine_->clock().Now());
    return;
  }
  RequestClose();
}

void HeadlessHost::ConsoleEcho(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pc
