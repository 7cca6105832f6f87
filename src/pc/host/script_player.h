#pragma once
// Plays a script into a machine, line by line, by the timing rules every host
// shares:
// - While no outside program runs, lines run when the program waits (for input or
//   for time). `shot` and `text` run and the next line follows at once; an input
//   line (`key`, one character of `type`, `click`, ...) is delivered and ends the
//   wait; `wait D` lets D of machine time pass with no input, across as many of
//   the program's waits as it takes.
// - While an outside program runs, only lines meant for that moment run
//   (`program-key`, `program-type`, `shot`, `text`, `wait` in real time), each once
//   the program has been quiet for 50 ms; every other line waits for the program
//   to end. Optionally (headless runs) a program that stays quiet for the quiet
//   limit while the next line is not meant for it is ended, so a script never
//   hangs. Once the script has run out, a running program runs to its own end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/host/script.h"

namespace pc {

class Machine;
class ProgramPort;

class ScriptPlayer {
 public:
  // Where the player says what it did not do (standard error in the hosts).
  using Report = std::function<void(const std::string&)>;

  // `quiet_limit`: how long a program may stay quiet while a line waits for its
  // end before it is ended; 0: never.
  ScriptPlayer(std::vector<ScriptLine> lines, Millis quiet_limit, Report report);

  bool Finished() const { return next_ >= lines_.size(); }
  // A program was ended for staying quiet past the limit.
  bool EndedAProgram() const { return ended_a_program_; }

  struct WaitStep {
    enum class Kind {
      kInput,     // a line delivered input: the wait ends
      kClose,     // a `close` line
      kPassTime,  // a `wait` line runs until the machine clock reaches `until`
      kFinished,  // no lines are left
    };
    Kind kind = Kind::kFinished;
    Millis until = 0;
  };
  // The program waits. Runs lines from the current one up to the first that ends
  // the wait or lets time pass.
  WaitStep OnWait(Machine& machine);

  // An outside program runs: it has been quiet for `quiet_ms`; `real_now` is a
  // monotonic real time in milliseconds.
  void OnProgramTick(Machine& machine, ProgramPort& port, Millis quiet_ms, Millis real_now);

  // Whether the running program has been quiet long enough for the next line (or,
  // with the script run out, for the end): 50 ms since its last output and since
  // the last line run for it.
  bool ProgramSettled(Millis quiet_ms, Millis real_now) const {
    return quiet_ms >= kProgramQuietMs && real_now - last_program_action_ >= kProgramQuietMs;
  }

  static constexpr Millis kProgramQuietMs = 50;
  static constexpr Millis kDefaultQuietLimitMs = 10000;

 private:
  const ScriptLine& Current() const { return lines_[next_]; }
  void Next();
  void Record(Machine& machine, const ScriptLine& line);
  void PushKey(Machine& machine, std::uint16_t word, const ScriptLine& line);

  std::vector<ScriptLine> lines_;
  Millis quiet_limit_;
  Report report_;
  std::size_t next_ = 0;
  std::size_t typed_ = 0;  // characters of the current `type` line already delivered
  bool chord_held_ = false;

  // The current `wait` line.
  bool wait_started_ = false;
  bool wait_on_machine_clock_ = false;  // else on real time: begun while a program ran
  Millis wait_end_ = 0;
  Millis wait_left_ = 0;  // what is left of it

  Millis last_program_action_ = 0;  // real time of the last line run for a program
  bool program_given_up_ = false;
  bool ended_a_program_ = false;
};

}  // namespace pc
