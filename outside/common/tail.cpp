/*
 * Sorts the words of a command tail into target, bracketed identifier and switches in one pass.
 */
#include "common/tail.h"

#include <cctype>

namespace outside {

std::optional<std::string> CommandTail::Value(const std::string& name) const {
  const auto it = switches.find(name);
  if (it == switches.end() || it->second.empty()) return std::nullopt;
  return it->second.front();
}

CommandTail ParseCommandTail(const std::vector<std::string>& words) {
  CommandTail tail;
  std::vector<std::string>* values = nullptr;
  for (const auto& word : words) {
    if (word.size() > 1 && word[0] == '/') {
      std::string name = word.substr(1);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      values = &tail.switches[name];
    } else if (values) {
      values->push_back(word);
    } else if (!word.empty() && word[0] == '[' && tail.virus_id.empty()) {
      tail.virus_id = word;
    } else if (tail.target.empty()) {
      tail.target = word;
    }
  }
  return tail;
}

}  // namespace outside
