#pragma once
// Where the shell's configuration file is, as the shell finds it, and where the
// outside programs keep the user's own files (the quarantine, the list of what to leave
// out): beside that file when it is the user's own.

#include <string>

namespace outside {

// The current folder when it holds KORVANE.CFG (any case; the shell starts its
// programs in its own current folder), else the first folder along PATH that
// holds it; the current folder when it is nowhere.
std::string ConfigFolder();

// The folder of the user's own files: the folder of KORVANE.CFG (or the current folder
// when there is none) when that file is the user's own. A configuration owned by root or
// another user is shared, and a folder or file beside it would be shared too: each
// user's own files are then in the user's data folder, $XDG_DATA_HOME/korvane
// (~/.local/share/korvane). Empty when the user has no data folder (no HOME).
std::string OwnFilesFolder();

// The quarantine folder: QUARANT in OwnFilesFolder(); empty when that is.
std::string QuarantineFolder();

// The list of folders and names a scan leaves out: EXCLUDE.LST (any case) in
// OwnFilesFolder(); empty when that is.
std::string LeaveOutListPath();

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
