#include "pc/host/headless/headless_host.h"

#include <chrono>
#include <cstdio>

#include "pc/host/script.h"
#include "pc/host/script_file.h"
#include "pc/machine.h"

namespace pc {
namespace {

Millis RealNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::Create(const HostOptions& options, std::string& error) {
  std::vector<ScriptLine> lines;
  if (!LoadKeys(options, lines, error)) return nullptr;
  auto host =
      std::make_unique<HeadlessHost>(std::move(lines), ScriptPlayer::Report(), options.quiet_limit);
  if (!host->OpenTextLog(options, error)) return nullptr;
  host->quiet_ = options.quiet;
  if (options.time_limit) {
    const auto limit = ParseDuration(*options.time_limit);
    if (!limit || *limit == 0) {
      error = "--time-limit: not a duration (such as 250ms, 90s, 5m): " + *options.time_limit;
      return nullptr;
    }
    host->SetTimeLimit(*limit);
  }
  return host;
}

HeadlessHost::HeadlessHost(std::vector<ScriptLine> lines, ScriptPlayer::Report report,
                           Millis quiet_limit)
    : ScriptedHost(std::move(lines), quiet_limit, std::move(report)) {}

void HeadlessHost::SetTimeLimit(Millis limit) {
  limit_ = limit;
  deadline_ = RealNow() + limit;
}

bool HeadlessHost::TimeLimitPassed() {
  if (timed_out_) return true;
  if (!deadline_ || RealNow() < *deadline_) return false;
  timed_out_ = true;
  std::fprintf(stderr, "time limit of %lld ms passed: the run is ended\n",
               static_cast<long long>(limit_));
  RequestClose();
  return true;
}

int HeadlessHost::ExitStatus(int status) const {
  return timed_out_ && status != 1 ? kTimedOutStatus : status;
}

void HeadlessHost::ReportUnattendedLine(std::string_view line) {
  if (quiet_) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void HeadlessHost::Wait(WaitKind kind, std::optional<Millis> until) {
  Clock& clock = machine_->clock();
  TimeLimitPassed();
  // A deadline already reached makes this a poll, not a wait: no line runs.
  if (until && *until <= clock.Now()) return;
  if (CloseRequested()) {
    if (until) clock.Advance(*until - clock.Now());
    return;
  }
  while (true) {
    const ScriptPlayer::WaitStep step = player_.OnWait(*machine_);
    switch (step.kind) {
      case ScriptPlayer::WaitStep::Kind::kInput:
        // A delay takes one line at most and runs its course: the next line waits
        // until the program has seen this input and waits again.
        if (kind == WaitKind::kTime && until) clock.Advance(*until - clock.Now());
        return;
      case ScriptPlayer::WaitStep::Kind::kClose:
      case ScriptPlayer::WaitStep::Kind::kFinished:
        RequestClose();
        return;
      case ScriptPlayer::WaitStep::Kind::kPassTime:
        // Time passes to whichever comes first: the program's deadline (the wait
        // ends there, the rest of the `wait` line later) or the line's end.
        if (until && *until <= step.until) {
          clock.Advance(*until - clock.Now());
          return;
        }
        clock.Advance(step.until - clock.Now());
        break;
    }
  }
}

void HeadlessHost::ProgramTick(ProgramPort& port, Millis quiet_ms) {
  // The close request ends the program.
  if (TimeLimitPassed()) return;
  player_.OnProgramTick(*machine_, port, quiet_ms, RealNow());
}

void HeadlessHost::ConsoleEcho(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pc
