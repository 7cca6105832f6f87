#include "pc/host/scripted_host.h"

#include <algorithm>
#include <cstdio>

#include "pc/cp437.h"
#include "pc/host/script_file.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr Millis kEndSignalCheckMs = 250;

// A drawn text as UTF-8 for the text log. Glyph 0 of the shell's font is the
// padlock, not the blank of code page 437.
std::string LoggedText(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    utf8 += c == '\0' ? std::string("\U0001F512") : Cp437ToUtf8(std::string_view(&c, 1));
  }
  return utf8;
}

}  // namespace

void ReportScriptProblem(const std::string& message) {
  std::fprintf(stderr, "script: %s\n", message.c_str());
}

ScriptedHost::ScriptedHost(std::vector<ScriptLine> lines, Millis quiet_limit,
                           ScriptPlayer::Report report)
    : player_(std::move(lines), quiet_limit,
              report ? std::move(report) : ScriptPlayer::Report(ReportScriptProblem)) {}

void ScriptedHost::TextDrawn(const DrawnText& text) {
  // The log keeps the texts of the 8 x 8 font; the output window's cells have
  // their own `text` line.
  if (text.advance == 8 && text.line_columns == 0) {
    text_log_.Write(text.x, text.y, text.style, LoggedText(text.text));
  }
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
    // Not every library's wait returns for a signal: an end signal is looked
    // for at least this often.
    Millis timeout = kEndSignalCheckMs;
    if (deadline) timeout = std::clamp<Millis>(*deadline - clock.Now(), 0, timeout);
    for (const auto due : {Present(), NextDue()}) {
      if (due && *due < timeout) timeout = *due;
    }
    const bool input = AwaitEvents(timeout);
    if (input || poll || (until && clock.Now() >= *until)) {
      Present();
      return;
    }
  }
}

}  // namespace pc
