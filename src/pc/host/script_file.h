#pragma once
// Loading the --keys script of a run.

#include <cstddef>
#include <string>

#include "pc/host/script.h"

namespace pc {

struct LoadedScript {
  Script script;
  std::string error;  // "FILE:LINE: message" lines; empty when the script can be played
};

// The most a script may hold.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

LoadedScript LoadScript(const std::string& path);

// The files that `shot` and `text` lines write: each must go into a folder that
// exists. Returns "FILE:LINE: message" lines, empty when all can be written.
std::string CheckScriptOutputs(const Script& script, const std::string& path);

}  // namespace pc
