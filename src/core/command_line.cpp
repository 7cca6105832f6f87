/*
 * Turns the shell's parameters into a CommandLine. Each parameter is cut to 80 characters and
 * upper-cased. It is then matched against the service switch table by weighted checksum and
 * length. A parameter that is no switch is searched for "/AUTO=", and the drive letters and
 * ",QUIT" after it are read.
 */
#include "core/command_line.h"

#include "base/message_table.h"
#include "base/text/text_ops.h"

namespace korvane {
namespace {

// Both switch matching and the /AUTO= search see this cut, upper-cased form.
std::string Normal(std::string_view param) {
  return text::UpperCase(param.substr(0, 80));
}

}  // namespace

int ServiceSwitchOf(std::string_view param) {
  const std::string p = Normal(param);
  const std::uint16_t sum = WeightedChecksum(p);
  for (std::size_t i = 0; i < kServiceSwitches.size(); ++i) {
    // An entry matches only on both checksum and length; the first match wins, and its index plus
    // 1 is returned.
    if (kServiceSwitches[i].checksum == sum && kServiceSwitches[i].length == p.size()) {
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

CommandLine ReadCommandLine(const std::vector<std::string>& params) {
  CommandLine cl;
  for (const auto& param : params) {
    const std::string p = Normal(param);
    switch (ServiceSwitchOf(p)) {
      case 1:
        cl.MouseDisabled = true;
        continue;
      case 2:
        cl.SkipMachineChecks = true;
        continue;
      case 3:
        // Only the first of switches 3 to 5 sets the place; later ones are ignored.
        if (!cl.ChosenPlace) cl.ChosenPlace = BufferPlace::kVideoMemory;
        continue;
      case 4:
        if (!cl.ChosenPlace) cl.ChosenPlace = BufferPlace::kExpandedMemory;
        continue;
      case 5:
        if (!cl.ChosenPlace) cl.ChosenPlace = BufferPlace::kSwapFile;
        continue;
      case 6:
      case 7:
        continue;
      default:
        break;
    }
    if (p.find("/AUTO=") == std::string::npos) continue;
    std::string rest = p.substr(p.find('=') + 1);
    const auto quit = rest.find(",QUIT");
    // Each /AUTO= parameter sets AutoQuit anew, so the last one decides; ",QUIT" and all after it
    // are erased, so its letters are not taken as drives.
    cl.AutoQuit = quit != std::string::npos;
    if (cl.AutoQuit) rest.erase(quit);
    // Letters are taken in alphabetical order wherever they stand: "/AUTO=CA,QUIT" leaves "CA" and
    // gives "AC".
    for (char letter = 'A'; letter <= 'Z' && cl.AutoDrives.size() < 26; ++letter) {
      if (rest.find(letter) != std::string::npos) cl.AutoDrives += letter;
    }
  }
  return cl;
}

}  // namespace korvane
