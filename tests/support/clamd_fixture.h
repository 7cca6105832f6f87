#pragma once
// A clamd of the test's own, started in the foreground with a configuration the test
// writes: a local socket in its folder, a TCP socket on 127.0.0.1 on a free port, and
// a database folder holding the given signatures (nothing is downloaded).

#include <sys/types.h>

#include <string>

#include "support/process.h"

namespace korvane::test {

class TestClamd {
 public:
  // Starts clamd and waits until it answers; `extra` adds configuration lines.
  explicit TestClamd(const std::string& signatures, const std::string& extra = "");
  ~TestClamd();
  TestClamd(const TestClamd&) = delete;
  TestClamd& operator=(const TestClamd&) = delete;

  // Whether clamd (Debian's clamav-daemon) is installed.
  static bool Installed();

  bool Running() const { return pid_ > 0; }
  // Ends the server at once (SIGKILL), as a crash would.
  void Kill();

  std::string Unix() const { return "unix:" + dir_ / "clamd.sock"; }
  std::string Tcp() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  std::string ConfigPath() const { return dir_ / "clamd.conf"; }
  std::string Log() const;

 private:
  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on now.
int FreePort();

}  // namespace korvane::test
