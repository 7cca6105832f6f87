#pragma once
// Which clamd servers a run uses: of the servers KORVANE_CLAMD names, every one that
// answers PING; of the ways to the server of clamd's configuration, the first that
// answers. Their VERSION says which engine and signatures they have.

#include <functional>
#include <string>
#include <vector>

#include "clamav/clamd/clamd_servers.h"

namespace outside {

struct ClamdChoice {
  std::vector<ClamdServer> servers;  // none: no server answers
  // Each server's VERSION ("ClamAV 1.4.6/27490/Sat Dec 12 09:32:02 2026"): servers
  // half-way through a signature update differ.
  std::vector<std::string> versions;
  // The servers named that do not answer, each with why.
  std::vector<std::pair<std::string, std::string>> silent;
};

ClamdChoice ChooseClamdServers(const ClamdPlaces& places);

}  // namespace outside
