#pragma once
// The command tail an outside program receives from the shell: the target first,
// for the disinfector the virus identifier in brackets, then "/" switches, each
// followed by the words that belong to it ("/E .OVL .OVG", "/REPORT C:\FILE").

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace outside {

struct CommandTail {
  std::string target;    // the first word that is not a switch
  std::string virus_id;  // the first word in square brackets before any switch
  // Switch names upper-cased without "/", with the words that follow them.
  std::map<std::string, std::vector<std::string>> switches;

  bool Has(const std::string& name) const { return switches.count(name) != 0; }
  // The first word after a switch, if it has one.
  std::optional<std::string> Value(const std::string& name) const;
};

CommandTail ParseCommandTail(const std::vector<std::string>& words);

}  // namespace outside
