#include "clamd_choice.h"

#include "bridge_texts.h"
#include "clamd_session.h"

namespace outside {
namespace {

// A server that does not answer a ping at once is not one to start a scan with.
constexpr std::chrono::milliseconds kPingLimit{3000};

}  // namespace

ClamdChoice ChooseClamdServers(const ClamdPlaces& places) {
  ClamdChoice choice;
  for (const auto& server : places.servers) {
    std::string why;
    const auto pong = AskClamd(server, "PING", kPingLimit, why);
    if (pong && *pong != "PONG") why = texts::kNotClamd;
    if (!pong || *pong != "PONG") {
      choice.silent.emplace_back(server.Name(), why);
      continue;
    }
    const auto version = AskClamd(server, "VERSION", kPingLimit, why);
    if (!version) {
      choice.silent.emplace_back(server.Name(), why);
      continue;
    }
    if (choice.servers.empty()) {
      choice.version = *version;
    } else if (*version != choice.version) {
      choice.versions_differ = true;
    }
    choice.servers.push_back(server);
    // The ways to the one server of a configuration: the first that answers.
    if (!places.from_list) break;
  }
  return choice;
}

EngineVersion ParseEngineVersion(const std::string& text) {
  EngineVersion version;
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("ClamAV ", 0) == 0) line.erase(0, 7);
  const auto first = line.find('/');
  version.engine = line.substr(0, first);
  if (first == std::string::npos) return version;
  const auto second = line.find('/', first + 1);
  version.signatures = line.substr(first + 1, second - first - 1);
  if (second != std::string::npos) version.date = line.substr(second + 1);
  return version;
}

}  // namespace outside
