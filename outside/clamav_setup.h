#pragma once
// Where ClamAV and its signatures are on this machine: the programs along PATH, the
// signature database folder, and whether a clamd daemon answers.

#include <ctime>
#include <optional>
#include <string>

namespace outside {

// The path of a program found along PATH.
std::optional<std::string> FindProgram(const std::string& name);

// The signature database folder: KORVANE_CLAMAV_DATABASE, else /var/lib/clamav.
std::string DatabaseFolder();

// The time of the newest signature file in the folder; nothing when there is none.
std::optional<time_t> NewestSignatureFile(const std::string& folder);

// Whether the clamd socket named in its configuration answers a ping.
bool DaemonAnswers();

}  // namespace outside
