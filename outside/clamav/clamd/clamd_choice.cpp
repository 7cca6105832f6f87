#include "clamav/clamd/clamd_choice.h"

#include "clamav/clamd/clamd_session.h"
#include "clamav/clamd/clamd_texts.h"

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
    if (pong && *pong != "PONG") why = clamd_texts::kNotClamd;
    if (!pong || *pong != "PONG") {
      choice.silent.emplace_back(server.Name(), why);
      continue;
    }
    const auto version = AskClamd(server, "VERSION", kPingLimit, why);
    if (!version) {
      choice.silent.emplace_back(server.Name(), why);
      continue;
    }
    choice.servers.push_back(server);
    choice.versions.push_back(*version);
    // The ways to the one server of a configuration: the first that answers.
    if (!places.from_list) break;
  }
  return choice;
}

}  // namespace outside
