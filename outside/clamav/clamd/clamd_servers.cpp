/*
 * Finds the clamd servers and the size limits for a run. PlacesFromConfig reads a clamd
 * configuration's text line by line, collecting the socket keys and the size keys, and turns them
 * into at most two ways to that one server plus the limits. FindClamdPlaces reads the
 * configuration file first, so the limits always come from it. A non-empty KORVANE_CLAMD then
 * replaces the servers with its own list and marks them as separate servers.
 */
#include "clamav/clamd/clamd_servers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace outside {
namespace {

constexpr const char* kDefaultConfig = "/etc/clamav/clamd.conf";

// Each byte goes through unsigned char, because std::tolower is undefined for negative char
// values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Carriage returns are stripped too, so a configuration with CRLF line ends still matches its
// keys; a blank line gives an empty string.
std::string Trim(const std::string& text) {
  const auto start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// In clamd, 0 means no limit, so it becomes the largest value, and std::min then picks any real
// limit instead.
std::uint64_t Unlimited(std::uint64_t size) {
  return size == 0 ? std::numeric_limits<std::uint64_t>::max() : size;
}

}  // namespace

std::string ClamdServer::Name() const {
  if (local) return "unix:" + path;
  return "tcp:" + host + ":" + port;
}

// A local server gets the descriptor and reads the file itself; a TCP server gets streamed bytes,
// so its stream limit also applies. With file 100M and stream 25M, a TCP server gets 25M.
std::uint64_t ClamdLimits::For(const ClamdServer& server) const {
  return server.local ? file : std::min(file, stream);
}

std::optional<std::uint64_t> ParseSize(const std::string& text) {
  // A leading digit is required because std::stoull would also accept leading spaces and a sign.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
  std::size_t used = 0;
  std::uint64_t value = 0;
  try {
    value = std::stoull(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  const std::string unit = Lower(text.substr(used));
  int shift = 0;
  if (unit == "k" || unit == "kb") {
    shift = 10;
  } else if (unit == "m" || unit == "mb") {
    shift = 20;
  } else if (unit == "g" || unit == "gb") {
    shift = 30;
  } else if (!unit.empty()) {
    return std::nullopt;
  }
  // This keeps the shift from overflowing. For example, "25M" gives 25 << 20 = 26214400.
  if (value > (std::numeric_limits<std::uint64_t>::max() >> shift)) return std::nullopt;
  return value << shift;
}

std::optional<ClamdServer> ParseServer(const std::string& text) {
  ClamdServer server;
  // A bare "unix:" fails here and then fails the "tcp:" test, so it gives nothing.
  if (text.rfind("unix:", 0) == 0 && text.size() > 5) {
    server.local = true;
    server.path = text.substr(5);
    return server;
  }
  if (text.rfind("tcp:", 0) != 0) return std::nullopt;
  const std::string rest = text.substr(4);
  // The last colon separates the port, so the colons of an IPv6 host stay in the host. For
  // "tcp:[::1]:3310", host "[::1]" becomes "::1" and the port is "3310".
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) return std::nullopt;
  server.host = rest.substr(0, colon);
  // "[::1]:3310": the brackets only keep the address's colons apart from the port.
  if (server.host.size() > 2 && server.host.front() == '[' && server.host.back() == ']') {
    server.host = server.host.substr(1, server.host.size() - 2);
  }
  server.port = rest.substr(colon + 1);
  if (!std::all_of(server.port.begin(), server.port.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  return server;
}

ClamdPlaces PlacesFromConfig(const std::string& config_text) {
  ClamdPlaces places;
  std::string local_socket, tcp_port, tcp_address;
  // These are clamd's defaults, kept until the configuration names a readable size.
  std::uint64_t max_file = 100ull << 20, max_scan = 400ull << 20;
  std::istringstream lines(config_text);
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto gap = line.find_first_of(" \t");
    if (gap == std::string::npos) continue;
    const std::string key = Lower(line.substr(0, gap));
    std::string value = Trim(line.substr(gap));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    const auto size = ParseSize(value);
    // A later LocalSocket or TCPSocket line replaces an earlier one, but only the first TCPAddr
    // line counts.
    if (key == "localsocket") {
      local_socket = value;
    } else if (key == "tcpsocket") {
      tcp_port = value;
    } else if (key == "tcpaddr" && tcp_address.empty()) {
      tcp_address = value;
    } else if (key == "maxfilesize" && size) {
      max_file = *size;
    } else if (key == "maxscansize" && size) {
      max_scan = *size;
    } else if (key == "streammaxlength" && size) {
      places.limits.stream = Unlimited(*size);
    } else if (key == "alertexceedsmax") {
      places.limits.alerts = Lower(value) == "yes" || Lower(value) == "true" || value == "1";
    }
  }
  // For MaxFileSize 0 and MaxScanSize 400M, the file limit is 400M.
  places.limits.file = std::min(Unlimited(max_file), Unlimited(max_scan));
  // The unix socket is listed first, so it is tried before TCP.
  if (!local_socket.empty()) places.servers.push_back({true, local_socket, "", ""});
  if (!tcp_port.empty()) {
    // A server listening on every address is reached here on the loopback.
    if (tcp_address.empty() || tcp_address == "0.0.0.0") tcp_address = "127.0.0.1";
    if (tcp_address == "::") tcp_address = "::1";
    places.servers.push_back({false, "", tcp_address, tcp_port});
  }
  return places;
}

ClamdPlaces FindClamdPlaces() {
  const char* config_name = std::getenv("KORVANE_CLAMD_CONF");
  const std::string config_path = config_name && *config_name ? config_name : kDefaultConfig;
  std::ifstream config(config_path);
  std::stringstream text;
  text << config.rdbuf();
  ClamdPlaces places = PlacesFromConfig(text.str());

  const char* list = std::getenv("KORVANE_CLAMD");
  if (!list || !*list) return places;
  // The list replaces only the servers; the limits read from the configuration stay.
  places.servers.clear();
  places.from_list = true;
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    item = Trim(item);
    if (item.empty()) continue;
    const auto server = ParseServer(item);
    // One unreadable item empties the whole list, so a run never uses part of it.
    if (!server) {
      places.error = "KORVANE_CLAMD names no server as unix:PATH or tcp:HOST:PORT: " + item;
      places.servers.clear();
      return places;
    }
    places.servers.push_back(*server);
  }
  return places;
}

}  // namespace outside
