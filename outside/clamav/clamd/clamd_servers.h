#pragma once
// Where the clamd servers are: the list in KORVANE_CLAMD ("unix:PATH" and
// "tcp:HOST:PORT", comma-separated), else the sockets of clamd's configuration
// (KORVANE_CLAMD_CONF, else /etc/clamav/clamd.conf); and the size limits beyond which a
// server answers for a file it did not scan, so that such a file is never called clean.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outside {

struct ClamdServer {
  bool local = false;  // a unix socket: files go as descriptors, else as streamed bytes
  std::string path;    // the socket, for a local server
  std::string host;
  std::string port;
  // "unix:PATH" or "tcp:HOST:PORT", as the user writes it.
  std::string Name() const;
};

struct ClamdLimits {
  // Largest file a server scans whole (MaxFileSize and MaxScanSize), and the largest
  // stream it takes (StreamMaxLength). clamd's own defaults until a configuration says.
  std::uint64_t file = 100ull << 20;
  std::uint64_t stream = 100ull << 20;
  // AlertExceedsMax yes: a server reports a file it stopped at a limit (an archive cut
  // at MaxScanSize or MaxFiles); without it, such a file passes as clean.
  bool alerts = false;
  // The limit for a file sent to `server`.
  std::uint64_t For(const ClamdServer& server) const;
};

struct ClamdPlaces {
  // Every server named; when they come from a configuration, the ways to one server,
  // the first that answers wins.
  std::vector<ClamdServer> servers;
  bool from_list = false;  // KORVANE_CLAMD named them: each is a server of its own
  ClamdLimits limits;
  std::string error;  // a KORVANE_CLAMD the bridge cannot read
};

// "unix:PATH" / "tcp:HOST:PORT"; nothing when it is neither.
std::optional<ClamdServer> ParseServer(const std::string& text);

// The servers and limits a clamd configuration names (its text).
ClamdPlaces PlacesFromConfig(const std::string& config_text);

// From the environment and the configuration file.
ClamdPlaces FindClamdPlaces();

// "25M", "2048K", "1G", "1000": bytes; 0 means no limit. Nothing when unreadable.
std::optional<std::uint64_t> ParseSize(const std::string& text);

}  // namespace outside
