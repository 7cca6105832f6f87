#pragma once
// Where the shell's configuration file is, as the shell finds it: the disinfectors
// keep their quarantine beside it.

#include <string>

namespace outside {

// The current folder when it holds KORVANE.CFG (any case; the shell starts its
// programs in its own current folder), else the first folder along PATH that
// holds it; the current folder when it is nowhere.
std::string ConfigFolder();

}  // namespace outside
