#include "pc/host/host_factory.h"

#include "pc/host/headless/headless_host.h"

namespace pc {

HostChoice MakeHost(const HostOptions& options, HostKind preferred) {
  HostKind kind = options.host == HostKind::kDefault ? preferred : options.host;
  if (kind == HostKind::kDefault) kind = HostKind::kHeadless;
  switch (kind) {
    case HostKind::kHeadless:
      return {std::make_unique<HeadlessHost>(options), {}};
    default:
      return {nullptr, "this host is not available yet; run with --headless"};
  }
}

}  // namespace pc
