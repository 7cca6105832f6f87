#pragma once
// Where ClamAV and its signatures are on this machine: the programs along PATH, the
// signature database folder, and which version clamscan is.

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace outside {

// The path of a program found along PATH.
std::optional<std::string> FindProgram(const std::string& name);

// The signature database folder: KORVANE_CLAMAV_DATABASE, else /var/lib/clamav.
std::string DatabaseFolder();

// The time of the newest signature file in the folder; nothing when there is none.
std::optional<time_t> NewestSignatureFile(const std::string& folder);

// Starts program `argv[0]` with no input and its output (with `errors`, its errors
// too) on a pipe whose read end goes to `output`; `list`, when given, is its
// descriptor kListDescriptor; `folder`, when given, is where it starts. The pid, or
// -1 when it cannot start.
constexpr int kListDescriptor = 3;
pid_t StartReading(const std::vector<std::string>& argv, bool errors, int& output, int list = -1,
                   const std::string& folder = {});

// The first line a program prints (`clamscan --version`); empty when it cannot run.
std::string FirstLineOf(const std::vector<std::string>& argv);

}  // namespace outside
