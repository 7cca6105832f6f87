#pragma once
// A run broken off: Ctrl-C (SIGINT), a hang-up or a request to end (SIGTERM) stop the
// scan the same way, so that ClamAV is stopped and its work folder removed.

namespace outside {

// From now on those signals end a scan, and BrokenOff() says so.
void CatchBreak();
bool BrokenOff();

}  // namespace outside
