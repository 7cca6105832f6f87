/*
 * Plays a parsed script through two entry points: OnWait, called while the emulated program waits
 * for input or time, and OnProgramTick, called on each tick while an outside program runs. Both
 * work from the same cursor, next_, and the same wait state, so a `wait` begun in one mode carries
 * on in the other: wait_left_ holds the time that remains and wait_on_machine_clock_ says which
 * clock wait_end_ is measured on. Next is the only step that moves the cursor, and it resets the
 * per-line state. Problems go to report_ and never stop the script.
 */
#include "pc/host/script_player.h"

#include <cstdio>

#include "pc/host/screenshot.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Writes one file line per screen row, each ending in '\n'; it reports a failure when the file
// cannot be opened or fclose fails.
std::string WriteScreenText(const std::string& path, const std::vector<std::string>& lines) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write " + path;
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
  }
  return std::fclose(f) == 0 ? std::string() : "cannot write " + path;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines, Millis quiet_limit, Report report)
    : lines_(std::move(lines)), quiet_limit_(quiet_limit), report_(std::move(report)) {}

// Clearing typed_ and wait_started_ makes the following line start from its first character and
// its full duration.
void ScriptPlayer::Next() {
  ++next_;
  typed_ = 0;
  wait_started_ = false;
}

// Only `shot` and `text` lines come here; every op other than kShot takes the screen-text branch.
// A failed write is reported and the script goes on.
void ScriptPlayer::Record(Machine& machine, const ScriptLine& line) {
  std::string error;
  if (line.op == ScriptOp::kShot) {
    error = WriteScreenshot(line.text, machine.video().Render(), Video::Palette());
  } else {
    error = WriteScreenText(line.text, machine.ScreenText());
  }
  if (!error.empty()) report_("line " + std::to_string(line.line_number) + ": " + error);
}

void ScriptPlayer::PushKey(Machine& machine, std::uint16_t word, const ScriptLine& line) {
  // When the buffer is full the key is lost, but the line still counts as done.
  if (!machine.keyboard().Push(word)) {
    report_("line " + std::to_string(line.line_number) +
            ": the keyboard buffer is full (the program reads no keys): key lost");
  }
}

ScriptPlayer::WaitStep ScriptPlayer::OnWait(Machine& machine) {
  using Kind = WaitStep::Kind;
  // A chord is held through exactly one program wait: it is released as the next wait begins,
  // before any line runs.
  if (chord_held_) {
    machine.keyboard().SetShiftState(0);
    chord_held_ = false;
  }
  // A machine wait means no outside program is running, so a later quiet program starts its limit
  // afresh.
  program_given_up_ = false;
  Mouse& mouse = machine.mouse();
  while (!Finished()) {
    const ScriptLine& line = Current();
    switch (line.op) {
      case ScriptOp::kKey:
        PushKey(machine, line.keys[0], line);
        Next();
        return {Kind::kInput};
      case ScriptOp::kType:
        // One character per program wait: for "type ab" the first call pushes 'a' and sets typed_
        // to 1, and the second pushes 'b', reaches 2, the size, and moves on.
        PushKey(machine, line.keys[typed_], line);
        if (++typed_ == line.keys.size()) Next();
        return {Kind::kInput};
      case ScriptOp::kClick:
        mouse.HostMoved(line.x, line.y);
        // Press and release both reach the mouse within this one wait, before the program runs
        // again.
        mouse.HostButtons(kMouseLeft);
        mouse.HostButtons(0);
        Next();
        return {Kind::kInput};
      case ScriptOp::kMove:
        mouse.HostMoved(line.x, line.y);
        Next();
        return {Kind::kInput};
      case ScriptOp::kPress:
        mouse.HostMoved(line.x, line.y);
        mouse.HostButtons(kMouseLeft);
        Next();
        return {Kind::kInput};
      case ScriptOp::kRelease:
        mouse.HostButtons(0);
        Next();
        return {Kind::kInput};
      case ScriptOp::kChord:
        machine.keyboard().SetShiftState(kBreakChord);
        chord_held_ = true;
        Next();
        return {Kind::kInput};
      case ScriptOp::kClose:
        Next();
        return {Kind::kClose};
      case ScriptOp::kWait: {
        const Millis now = machine.clock().Now();
        // Example: `wait 5s` reached at machine time 1000 sets wait_left_ to 5000 and wait_end_ to
        // 6000 and returns kPassTime until 6000; a call at 6000 or later moves on and keeps
        // running lines in the same wait.
        if (!wait_started_) {
          wait_started_ = true;
          wait_left_ = line.duration;
          wait_on_machine_clock_ = false;
        }
        if (!wait_on_machine_clock_) {
          // Started now, or begun while a program ran: the rest counts from here.
          wait_end_ = now + wait_left_;
          wait_on_machine_clock_ = true;
        }
        if (now >= wait_end_) {
          Next();
          continue;
        }
        // wait_left_ is kept current so that, if an outside program starts, OnProgramTick can turn
        // the remaining time into real time.
        wait_left_ = wait_end_ - now;
        return {Kind::kPassTime, wait_end_};
      }
      case ScriptOp::kShot:
      case ScriptOp::kText:
        Record(machine, line);
        Next();
        // `shot` and `text` do not end the wait; the next line runs at once.
        continue;
      case ScriptOp::kProgramKey:
      case ScriptOp::kProgramType:
        report_("line " + std::to_string(line.line_number) +
                ": no outside program runs to type to: skipped");
        Next();
        continue;
    }
  }
  return {Kind::kFinished};
}

void ScriptPlayer::OnProgramTick(Machine& machine, ProgramPort& port, Millis quiet_ms,
                                 Millis real_now) {
  // A quiet_limit_ of 0 means a quiet program is never ended.
  const bool over_limit = quiet_limit_ > 0 && quiet_ms >= quiet_limit_;
  // Output (or the next program, which starts quiet for 0 ms) makes it a new wait.
  if (!over_limit) program_given_up_ = false;
  // With the script run out, the program runs to its own end.
  if (Finished()) return;
  const ScriptLine& line = Current();
  if (!line.ForProgram()) {
    // program_given_up_ makes this happen once per quiet stretch, so a program that ignores End is
    // not ended and reported on every tick.
    if (over_limit && !program_given_up_) {
      program_given_up_ = true;
      ended_a_program_ = true;
      report_("line " + std::to_string(line.line_number) +
              " waits for the program to end, but it has been quiet for " +
              std::to_string(quiet_limit_) + " ms (--quiet-limit): ended");
      port.End();
    }
    return;
  }
  // A wait begun while a program ran counts down on real time. Example: `wait 2s` begun at real
  // time 10000 ends at 12000; a tick at 12010 finds -10 left and moves on, and setting
  // last_program_action_ makes the next line wait another 50 ms.
  if (line.op == ScriptOp::kWait && wait_started_ && !wait_on_machine_clock_) {
    wait_left_ = wait_end_ - real_now;
    if (wait_left_ <= 0) {
      Next();
      last_program_action_ = real_now;
    }
    return;
  }
  // Each line waits for the program to be quiet after the line before it too, so
  // a shot after a program-key shows the program's answer.
  if (!ProgramSettled(quiet_ms, real_now)) return;
  last_program_action_ = real_now;
  switch (line.op) {
    case ScriptOp::kProgramKey:
      port.TypeKey(line.keys[0]);
      Next();
      break;
    case ScriptOp::kProgramType:
      port.TypeText(line.text);
      Next();
      break;
    case ScriptOp::kShot:
    case ScriptOp::kText:
      Record(machine, line);
      Next();
      break;
    case ScriptOp::kWait:
      // A wait begun on the machine clock keeps only what was left of it. Example: machine
      // wait_end_ 6000 with the machine clock at 4500 and real_now 20000 leaves 1500, so the wait
      // now ends at real time 21500.
      if (!wait_started_) {
        wait_started_ = true;
        wait_left_ = line.duration;
      } else {
        wait_left_ = wait_end_ - machine.clock().Now();
      }
      wait_on_machine_clock_ = false;
      wait_end_ = real_now + wait_left_;
      break;
    default:
      break;
  }
}

}  // namespace pc
