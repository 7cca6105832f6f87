#include "pc/host/host_factory.h"

#include "pc/host/headless/headless_host.h"

namespace pc {

HostChoice MakeHost(const HostOptions& options, HostKind preferred) {
  HostKind kind = options.host == HostKind::kDefault ? preferred : options.host;
  if (kind == HostKind::kDefault) kind = HostKind::kHeadless;
  HostChoice choice;
  switch (kind) {
    case HostKind::kHeadless: {
      choice.host = HeadlessHost::Create(options, choice.error);
      choice.clock = Clock(options.clock ? *options.clock : *Clock::Parse(kDefaultVirtualStart));
      break;
    }
    default:
      choice.error = "this host is not available yet; run with --headless";
      break;
  }
  return choice;
}

}  // namespace pc
