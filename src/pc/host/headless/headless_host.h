#pragma once
// No display: input only from the script, time virtual (the machine clock moves
// only when the program waits, and delays cost no real time). When the script runs
// out, a running outside program runs to its own end, and the program's next wait
// asks the program to end, as `close` does.

#include <memory>
#include <string>

#include "pc/host.h"
#include "pc/host/scripted_host.h"
#include "pc/host_options.h"

namespace pc {

class HeadlessHost : public ScriptedHost {
 public:
  // Builds the host for a run; on a script error or an unusable --text-log file,
  // returns nothing and says why in `error`.
  // The exit status of a run that the time limit ended.
  static constexpr int kTimedOutStatus = 124;

  static std::unique_ptr<HeadlessHost> Create(const HostOptions& options, std::string& error);

  // `report` receives what the script could not do (standard error by default).
  explicit HeadlessHost(std::vector<ScriptLine> lines, ScriptPlayer::Report report = {},
                        Millis quiet_limit = ScriptPlayer::kDefaultQuietLimitMs);

  void Wait(WaitKind kind, std::optional<Millis> until) override;
  void ProgramTick(ProgramPort& port, Millis quiet_ms) override;
  void ConsoleEcho(std::string_view bytes) override;
  // The time limit's status once it ended the run, unless a failure report (1)
  // says more.
  int ExitStatus(int status) const override;
  // Printed on standard output at once (not with --quiet).
  void ReportUnattendedLine(std::string_view line) override;

  // The run is ended once `limit` of real time has passed from now.
  void SetTimeLimit(Millis limit);

 private:
  // True once the time limit has passed (the first time: a note, a close request).
  bool TimeLimitPassed();

  std::optional<Millis> deadline_;
  Millis limit_ = 0;
  bool timed_out_ = false;
  bool quiet_ = false;
};

}  // namespace pc
