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

}  // namespace pc
