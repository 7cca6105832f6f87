#pragma once
// Loading the --keys script of a run.

#include <string>

#include "pc/host/script.h"

namespace pc {

struct LoadedScript {
  Script script;
  std::string error;  // "FILE:LINE: message" lines; empty when the script can be played
};

LoadedScript LoadScript(const std::string& path);

}  // namespace pc
