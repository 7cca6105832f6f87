#pragma once
// The first line of a run names the engine and its signatures, whichever engine it is.

#include <time.h>

#include <optional>
#include <string>
#include <vector>

namespace outside {

// The parts of a clamd VERSION answer or of `clamscan --version`: the engine's
// version, the signatures' version and their date (each empty when not given).
struct EngineVersion {
  std::string engine, signatures, date;
};
EngineVersion ParseEngineVersion(const std::string& text);

// Signatures older than this many days are out of date: a warning says so, and a scan
// that found nothing ends with a status of its own (kSignaturesOld).
constexpr long kSignatureDays = 7;
// How many whole days before `now` the signatures of a VERSION answer or of
// `clamscan --version` were made; nothing when it names no date.
std::optional<long> SignatureAgeDays(const std::string& version, time_t now);

// The line that names the engine: "Engine: clamd ClamAV 1.4.6 at tcp:av1:3310;
// signatures 27490 of Sat Dec 12 09:32:02 2026" (a VERSION answer or the first line
// of `clamscan --version`).
std::string EngineLine(const std::string& engine, const std::string& version,
                       const std::vector<std::string>& servers);

// The same for servers, with `versions` one for each: while they differ (half-way
// through a signature update), each server is named with its own.
std::string ServersEngineLine(const std::string& engine, const std::vector<std::string>& servers,
                              const std::vector<std::string>& versions);

}  // namespace outside
