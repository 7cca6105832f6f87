#pragma once
// A host with nothing behind it, for tests, fuzz targets and benchmarks: no
// screen, no input, no sound. Time waited for passes at once on a virtual
// clock; a wait for input, which nothing can bring, asks the program to end, so
// nothing waits forever. Console text is kept for a test to read.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class NullHost : public Host {
 public:
  void Wait(WaitKind kind, std::optional<Millis> until) override {
    if (kind == WaitKind::kTime && until && machine_ != nullptr) {
      Clock& clock = machine_->clock();
      if (*until > clock.Now()) {
        if (clock.IsVirtual()) {
          clock.Advance(*until - clock.Now());
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(*until - clock.Now()));
        }
      }
      return;
    }
    RequestClose();
  }
  void ConsoleEcho(std::string_view bytes) override { console += bytes; }

  std::string console;  // what reached the text screen through DOS
};

}  // namespace pc
