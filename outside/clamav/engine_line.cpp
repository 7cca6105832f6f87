/*
 * Splits a ClamAV version text (engine/signatures/date, with an optional "ClamAV " prefix) into
 * its parts and builds the engine line shown for clamscan or the servers. Servers that report the
 * same version share one line; otherwise each server gets its own version. SignatureAgeDays reads
 * the date part to tell how many whole days old the signatures are.
 */
#include "clamav/engine_line.h"

#include <algorithm>

#include "clamav/bridge_texts.h"
#include "clamav/names.h"

namespace outside {

EngineVersion ParseEngineVersion(const std::string& text) {
  EngineVersion version;
  // Only the first line counts. Without a slash only the engine is filled. Without a second slash
  // the date stays empty and the signatures run to the end: "ClamAV 1.2.3/456" gives engine
  // "1.2.3" and signatures "456".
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

namespace {

std::string SignaturesOf(const EngineVersion& parts) {
  return parts.signatures.empty() ? texts::kNoOfficialSignatures
                                  : texts::Signatures(parts.signatures, parts.date);
}

}  // namespace

std::string EngineLine(const std::string& engine, const std::string& version,
                       const std::vector<std::string>& servers) {
  const EngineVersion parts = ParseEngineVersion(version);
  std::string line = texts::EngineName(engine, parts.engine);
  if (!servers.empty()) {
    line += " at";
    for (std::size_t i = 0; i < servers.size(); ++i) line += (i ? ", " : " ") + servers[i];
  }
  return PlainLine(line + SignaturesOf(parts));
}

std::string ServersEngineLine(const std::string& engine, const std::vector<std::string>& servers,
                              const std::vector<std::string>& versions) {
  // An empty list counts as all alike and gives a line with no version parts.
  if (std::all_of(versions.begin(), versions.end(),
                  [&](const std::string& v) { return v == versions.front(); })) {
    return EngineLine(engine, versions.empty() ? "" : versions.front(), servers);
  }
  std::string line = texts::EngineAt(engine);
  // The pairs stop at the shorter of the two lists.
  for (std::size_t i = 0; i < servers.size() && i < versions.size(); ++i) {
    const EngineVersion parts = ParseEngineVersion(versions[i]);
    line += (i ? ", " : " ") + texts::ServerVersion(servers[i], parts.engine, SignaturesOf(parts));
  }
  return PlainLine(line);
}

std::optional<long> SignatureAgeDays(const std::string& version, time_t now) {
  const std::string date = ParseEngineVersion(version).date;  // "Sat Dec 12 09:32:02 2026"
  tm made{};
  const char* end = strptime(date.c_str(), "%a %b %d %H:%M:%S %Y", &made);
  if (date.empty() || !end) return std::nullopt;
  // -1 lets mktime work out daylight saving itself. A date in the future counts as 0 days, and the
  // division drops part days, so 36 hours gives 1.
  made.tm_isdst = -1;
  const time_t when = mktime(&made);
  if (when == static_cast<time_t>(-1)) return std::nullopt;
  return now > when ? static_cast<long>((now - when) / 86400) : 0;
}

}  // namespace outside
