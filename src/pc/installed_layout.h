#pragma once
// Korvane installed as a Linux program: the outside programs in libexec/korvane
// beside the bin folder, and the user's data folder $XDG_DATA_HOME/korvane for a
// shell started from the desktop.

#include <optional>
#include <string>

#include "pc/dos/dos.h"
#include "pc/host_options.h"

namespace pc {

// The user's data folder, $XDG_DATA_HOME/korvane (~/.local/share/korvane); with
// `make` it is made (private) when missing. Nothing when there is none: no HOME, or
// (with `make`) it cannot be made.
std::optional<std::string> DataFolder(bool make);

// The folder of the installed outside programs, when this program was installed
// with them: <prefix>/libexec/korvane for <prefix>/bin/korvane.
std::optional<std::string> InstalledProgramsFolder();

// Fixes the start folder (the working folder unless given; one that was removed
// is refused). Adds the installed programs' folder at the end of the DOS PATH (programs in the
// start folder or along the user's PATH come first) and, with --data-home and no
// `config_name` in the start folder, makes the user's data folder drive C: and the
// home folder drive A: (unless --drive names A:).
struct InstalledLayout {
  std::string error;       // what went wrong, if anything
  bool data_home = false;  // drive C: is the user's data folder
};
InstalledLayout UseInstalledLayout(const HostOptions& options, const std::string& config_name,
                                   DosSetup& setup);

}  // namespace pc
