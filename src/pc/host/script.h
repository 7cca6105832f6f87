#pragma once
// The input script of a run: one line per action (`key F1`, `type TEXT`,
// `click X Y`, `wait 5s`, `shot FILE`, ...). Parsing is a pure function; playing
// a script into a machine is the ScriptPlayer's job.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"

namespace pc {

enum class ScriptOp {
  kKey,          // key NAME
  kType,         // type TEXT: one character per wait
  kClick,        // click X Y: left button pressed and released there
  kMove,         // move X Y
  kPress,        // press X Y: left button held there
  kRelease,      // release
  kWait,         // wait DURATION: time passes with no input
  kShot,         // shot FILE: the screen as PNG
  kText,         // text FILE: the screen text as UTF-8
  kChord,        // chord: both Shift keys, Ctrl and Alt held until the next wait
  kClose,        // close: the host asks the program to end
  kProgramKey,   // program-key NAME: a key typed to the running outside program
  kProgramType,  // program-type TEXT: text typed to the running outside program
};

struct ScriptLine {
  ScriptOp op = ScriptOp::kClose;
  int line_number = 0;
  std::vector<std::uint16_t> keys;  // key, program-key: one word; type: one per character
  std::string text;                 // program-type: the bytes; shot, text: the file name
  int x = 0;                        // click, move, press: screen pixel, 640 x 200
  int y = 0;
  Millis duration = 0;  // wait

  // Lines that can run while an outside program runs.
  bool ForProgram() const;
};

struct ScriptError {
  int line_number = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptLine> lines;
  std::vector<ScriptError> errors;  // a script with errors is not played
};

Script ParseScript(std::string_view text);

// A key name as `key` and `program-key` take it: a single character (UTF-8, shown
// in code page 437) or a named key, with any of the prefixes Shift-, Ctrl-, Alt-.
std::optional<std::uint16_t> ParseKeyName(std::string_view name);

}  // namespace pc
