#pragma once
// The shell's command line: "/AUTO=" with the drives to scan unattended (and
// ",QUIT" to end afterwards), and seven service switches known only by the
// length and weighted checksum of their upper-cased names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/buffer_place.h"

namespace korvane {

struct ServiceSwitch {
  std::uint16_t checksum;
  std::uint8_t length;
};

// Entries 1 to 7: 1 no mouse; 2 no adapter and DOS checks; 3, 4, 5 the buffer
// place (display memory, expanded memory, swap file); 6 and 7 no effect.
inline constexpr std::array<ServiceSwitch, 7> kServiceSwitches = {{
    {2786, 8},
    {1569, 6},
    {3321, 9},
    {2102, 7},
    {2673, 8},
    {3123, 9},
    {3132, 9},
}};

struct CommandLine {
  std::string AutoDrives;  // letters in alphabetical order per parameter, at most 26
  bool AutoQuit = false;
  bool MouseDisabled = false;
  bool SkipMachineChecks = false;
  std::optional<BufferPlace> ChosenPlace;  // the first of switches 3 to 5
};

// The service switch entry (1 to 7) a parameter is, 0 for none.
int ServiceSwitchOf(std::string_view param);

CommandLine ReadCommandLine(const std::vector<std::string>& params);

}  // namespace korvane
