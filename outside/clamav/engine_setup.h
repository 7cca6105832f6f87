#pragma once
// What a command tail and the environment ask of the engine: the data file /EXT
// names, and the size limit KORVANE_SCAN_MAX raises.

#include <optional>
#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/report.h"
#include "common/tail.h"

namespace outside {

// The data file after /EXT as a host path (none without /EXT); nothing when it does
// not exist or is no file, and a line said so.
std::optional<std::vector<std::string>> DataFilesOf(const CommandTail& tail, const DriveMap& drives,
                                                    Report& report);

// KORVANE_SCAN_MAX as engine options ("500M", "2G"; megabytes without a unit); none
// without it, nothing when it is no size (a line said so). The engine scans at most
// 2 GiB - 1 of a file.
std::optional<std::vector<std::string>> LimitOptions(Report& report);

}  // namespace outside
