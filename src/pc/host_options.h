#pragma once
// Host options: every parameter that starts with "--" belongs to the stand-in; the
// program sees only the rest (such as /AUTO=C,QUIT).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/profile.h"

namespace pc {

enum class HostKind { kDefault, kHeadless, kWindow, kTerminal };

struct HostOptions {
  HostKind host = HostKind::kDefault;
  std::optional<std::string> keys_file;
  std::optional<DateTime> clock;
  std::vector<std::pair<char, std::string>> drives;  // letter (upper case), host folder
  MachineProfile profile;
  bool mute = false;
  bool quiet = false;  // nothing of the screen printed at the end (terminal; headless /AUTO= run)
  std::optional<std::string> text_log;
  // --data-home: the user's data folder when the start folder has no configuration.
  bool data_home = false;
  bool show_version = false;
  std::optional<std::string> time_limit;  // headless: a duration of real time, as given
  // Headless: how long a program may stay quiet while a script line waits for
  // its end before it is ended; 0: never.
  Millis quiet_limit = 10000;
  std::string program_path;               // argv[0] as given
  std::vector<std::string> program_args;  // what the program sees
};

struct HostOptionsResult {
  std::optional<HostOptions> options;  // empty on a usage error
  std::string error;                   // what was wrong, for standard error
};

HostOptionsResult ParseHostOptions(int argc, const char* const* argv);

// The usage text of the host options, for --help and errors.
std::string HostOptionsUsage(const std::string& program);

}  // namespace pc
