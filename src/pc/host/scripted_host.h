#pragma once
// What every host shares: the --keys script and its player, the --text-log file,
// and for the hosts with live input (window, terminal) the wait that lets the
// script play first and then sleeps until an event or the next due time.

#include <optional>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/host/script_player.h"
#include "pc/host/text_log.h"
#include "pc/host_options.h"

namespace pc {

// Says on standard error what the script could not do.
void ReportScriptProblem(const std::string& message);

class ScriptedHost : public Host {
 public:
  void TextDrawn(const DrawnText& text) override;
  bool EndedAProgram() const override { return player_.EndedAProgram(); }

 protected:
  ScriptedHost(std::vector<ScriptLine> lines, Millis quiet_limit,
               ScriptPlayer::Report report = ReportScriptProblem);

  // The lines of the options' --keys file (none without one); false with the
  // reason in `error` when the script cannot be read or parsed.
  static bool LoadKeys(const HostOptions& options, std::vector<ScriptLine>& lines,
                       std::string& error);
  // Opens the options' --text-log file, if any; false with the reason in `error`.
  bool OpenTextLog(const HostOptions& options, std::string& error);

  ScriptPlayer player_;
  TextLog text_log_;
};

class LiveHost : public ScriptedHost {
 public:
  void Wait(WaitKind kind, std::optional<Millis> until) final;

 protected:
  using ScriptedHost::ScriptedHost;

  // Live input counts once the script has run out.
  bool Live() const { return player_.Finished(); }

  // Runs first in every wait.
  virtual void BeforeWait() {}
  // Presents the screen when it changed; returns how long until a held-back
  // frame is due (nullopt when none is).
  virtual std::optional<Millis> Present(bool force = false) = 0;
  // Other work that falls due while waiting (milliseconds from now), if any.
  virtual std::optional<Millis> NextDue() { return std::nullopt; }
  // Sleeps up to `timeout_ms` (-1: until an event) and takes what arrived;
  // true when it brought input for the program.
  virtual bool AwaitEvents(Millis timeout_ms) = 0;
};

}  // namespace pc
