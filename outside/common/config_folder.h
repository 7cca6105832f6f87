#pragma once
// Where the shell's configuration file is, as the shell finds it, and where the
// disinfectors keep their quarantine: beside that file when it is the user's own.

#include <string>

namespace outside {

// The current folder when it holds KORVANE.CFG (any case; the shell starts its
// programs in its own current folder), else the first folder along PATH that
// holds it; the current folder when it is nowhere.
std::string ConfigFolder();

// The quarantine folder: QUARANT beside KORVANE.CFG (or in the current folder when
// there is none) when that file is the user's own. A configuration owned by root or
// another user is shared, and a folder beside it would be shared too: each user's
// quarantine is then QUARANT in the user's data folder, $XDG_DATA_HOME/korvane
// (~/.local/share/korvane). Empty when the user has no data folder (no HOME).
std::string QuarantineFolder();

// The quarantine that listing and restoring read: QuarantineFolder() when a
// KORVANE.CFG is found (in the current folder or along PATH); without one (they are
// started by hand, from any folder) the quarantine in the user's data folder, where
// the shell started from the desktop keeps it. Clean Up never moves a file there
// for want of a KORVANE.CFG: it keeps QuarantineFolder().
std::string ListedQuarantineFolder();

// Why QuarantineFolder() is empty.
inline constexpr const char* kNoDataFolder =
    "KORVANE.CFG is shared and there is no data folder for a quarantine of your own: set HOME";

}  // namespace outside
