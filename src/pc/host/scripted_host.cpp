#include "pc/host/scripted_host.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "pc/host/script_file.h"
#include "pc/machine.h"

namespace pc {

void ReportScriptProblem(const std::string& message) {
  std::fprintf(stderr, "script: %s\n", message.c_str());
}

ScriptedHost::ScriptedHost(std::vector<ScriptLine> lines, Millis quiet_limit,
                           ScriptPlayer::Report report)
    : player_(std::move(lines), quiet_limit,
              report ? std::move(report) : ScriptPlayer::Report(ReportScriptProblem)) {}

void ScriptedHost::TextDrawn(int x, int y, int style, std::string_view text) {
  text_log_.Write(x, y, style, text);
}

bool ScriptedHost::LoadKeys(const HostOptions& options, std::vector<ScriptLine>& lines,
                            std::string& error) {
  lines.clear();
  if (!options.keys_file) return true;
  LoadedScript loaded = LoadScript(*options.keys_file);
  if (!loaded.error.empty()) {
    error = loaded.error;
    return false;
  }
  error = CheckScriptOutputs(loaded.script, *options.keys_file);
  if (!error.empty()) return false;
  lines = std::move(loaded.script.lines);
  return true;
}

bool ScriptedHost::OpenTextLog(const HostOptions& options, std::string& error) {
  if (!options.text_log) return true;
  error = text_log_.Open(*options.text_log);
  return error.empty();
}

void LiveHost::Wait(WaitKind /*kind*/, std::optional<Millis> until) {
  BeforeWait();
  Clock& clock = machine_->clock();
  // A deadline already reached makes this a poll: events are taken, no line runs.
  const bool poll = until && *until <= clock.Now();
  while (!CloseRequested()) {
    std::optional<Millis> deadline = until;
    if (!Live() && !poll) {
      const ScriptPlayer::WaitStep step = player_.OnWait(*machine_);
      using Kind = ScriptPlayer::WaitStep::Kind;
      if (step.kind == Kind::kInput) {
        Present();
        return;
      }
      if (step.kind == Kind::kClose) {
        RequestClose();
        return;
      }
      if (step.kind == Kind::kPassTime && (!deadline || step.until < *deadline)) {
        deadline = step.until;
      }
    }
    Millis timeout = -1;  // no deadline: until an event
    if (deadline) timeout = std::clamp<Millis>(*deadline - clock.Now(), 0, INT_MAX);
    for (const auto due : {Present(), NextDue()}) {
      if (due && (timeout < 0 || *due < timeout)) timeout = *due;
    }
    const bool input = AwaitEvents(timeout);
    if (input || poll || (until && clock.Now() >= *until)) {
      Present();
      return;
    }
  }
}

}  // namespace pc
