#pragma once
// A small server of the test's own that speaks clamd's protocol (PING, VERSION, and
// IDSESSION with FILDES over its local socket, INSTREAM over TCP on 127.0.0.1, END),
// answers each file as its script says, and misbehaves as told: it closes idle
// sessions, stops as a crash would on one file, trickles its replies, or answers a
// stream before it has read it. One thread, which ends with the server or after a few
// minutes at most.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/process.h"

namespace korvane::test {

struct ClamdScript {
  // The answer for a file's bytes, as clamd words it: "OK", "<signature> FOUND",
  // "<text> ERROR".
  std::function<std::string(const std::string& bytes)> answer = [](const std::string&) {
    return std::string("OK");
  };
  std::string version = "ClamAV 1.4.6/27490/Sat Dec 12 09:32:02 2026";
  // A session that sends no command for this long is closed, as clamd's ReadTimeout
  // closes it ("COMMAND READ TIMED OUT"). 0: never.
  std::chrono::milliseconds idle_close{0};
  // A file of these bytes stops the server at once: every connection and both sockets
  // are closed, as when the engine crashes.
  std::string stops_on;
  // Each reply goes out one byte this far apart and never ends. 0: at once.
  std::chrono::milliseconds trickle{0};
  // A stream is answered "OK" as soon as its first chunk is in, and nothing more of
  // the session is read.
  bool answers_early = false;
};

class ScriptedClamd {
 public:
  explicit ScriptedClamd(ClamdScript script);
  ~ScriptedClamd();
  ScriptedClamd(const ScriptedClamd&) = delete;
  ScriptedClamd& operator=(const ScriptedClamd&) = delete;

  std::string Unix() const { return "unix:" + socket_path_; }
  std::string Tcp() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  // Whether a file stopped it.
  bool Stopped() const { return stopped_; }
  // The files it answered.
  std::size_t Answered() const { return answered_; }

 private:
  void Serve();

  ClamdScript script_;
  TempDir dir_;
  std::string socket_path_;
  int unix_listener_ = -1;
  int tcp_listener_ = -1;
  int port_ = 0;
  std::atomic<bool> quit_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<std::size_t> answered_{0};
  std::thread thread_;
};

}  // namespace korvane::test
