// Every program the end-to-end tests start keeps what it keeps in the user's data
// folder (a Clean Up queue left for the next start, a quarantine for a shared
// configuration) in a folder of this test process, never in the data folder of
// whoever runs the tests. A test that names its own XDG_DATA_HOME wins.

#include <cstdlib>

#include "support/process.h"

namespace korvane::test {
namespace {

struct IsolatedDataFolder {
  IsolatedDataFolder() { setenv("XDG_DATA_HOME", folder.path().c_str(), 1); }
  TempDir folder;
};
const IsolatedDataFolder kIsolated;

}  // namespace
}  // namespace korvane::test
