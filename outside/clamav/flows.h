#pragma once
// What the bridge does under each of its names: the scan (SCAN.EXE, NETSCAN.EXE), Clean
// Up (CLEAN.EXE), and under its own name or korvane-quarantine the quarantine's list
// and restore (of the quarantine Clean Up uses, else the data folder's). Each
// returns the program's exit status.

#include <string>

#include "common/tail.h"

namespace outside {

// The scan's exit status when every file was scanned and nothing was found, but the
// signatures are over seven days old.
constexpr int kSignaturesOld = 4;

int Scan(const CommandTail& tail);
int CleanUp(const CommandTail& tail);
// `command`: the name it was run under, for its messages.
int ListQuarantine(const std::string& command);
int RestoreFromQuarantine(const std::string& command, const std::string& number_text);

}  // namespace outside
