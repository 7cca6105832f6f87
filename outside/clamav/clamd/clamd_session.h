#pragma once
// One connection to a clamd server: a session (IDSESSION) in which requests are
// pipelined. A file goes as its open descriptor over a local socket (FILDES) and as
// its bytes over TCP (INSTREAM), so no name travels to the server or comes back.
// Every reply is read strictly; anything else ends the connection.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clamav/clamd/clamd_servers.h"

namespace outside {

using ClamdClock = std::chrono::steady_clock;

struct ClamdAnswer {
  enum Kind { kClean, kInfected, kTooLarge, kUnreadable, kError } kind = kError;
  std::string text;  // the signature, or what went wrong
};

struct ClamdReply {
  unsigned id = 0;
  ClamdAnswer answer;
};

// One reply of a session ("2: fd[12]: OK", "3: stream: Sig FOUND",
// "4: INSTREAM size limit exceeded. ERROR", "5: ... ERROR"); nothing for any other text.
std::optional<ClamdReply> ParseClamdReply(std::string_view reply);

// A command outside a session ("PING", "VERSION") and its one reply; nothing with
// `why` set when the server refuses or does not answer within `limit`.
std::optional<std::string> AskClamd(const ClamdServer& server, const std::string& command,
                                    std::chrono::milliseconds limit, std::string& why);

class ClamdSession {
 public:
  // Connects within `limit` and opens the session; nothing with `why` set.
  static std::unique_ptr<ClamdSession> Open(const ClamdServer& server,
                                            std::chrono::milliseconds limit, std::string& why);
  ~ClamdSession();
  ClamdSession(const ClamdSession&) = delete;
  ClamdSession& operator=(const ClamdSession&) = delete;

  // Queues the file open as `file` (borrowed until its answer, read from its start);
  // returns the request's id.
  unsigned Send(int file);
  std::size_t InFlight() const { return in_flight_; }

  int socket() const { return socket_; }
  // What to wait for: replies always, room to write while a request is not yet sent.
  short Events() const;
  // Reads and writes what poll() found possible; the replies go to `replies`. False when
  // the connection is over, with `why` set.
  bool Work(short revents, std::vector<ClamdReply>& replies, std::string& why);
  // The last time bytes went either way.
  ClamdClock::time_point last_progress() const { return last_progress_; }
  // Whether the server closed the connection after a stream over its limit (clamd
  // does so): the server itself is still fine.
  bool ClosedAfterStreamLimit() const { return closed_after_limit_; }
  // The request whose bytes were being streamed when the connection ended, or 0. A
  // server over its stream limit may close before its answer gets out (clamd does).
  unsigned CutStream() const { return cut_stream_; }

 private:
  struct Outgoing {
    unsigned id;
    int file;
    off_t offset = 0;
    bool started = false;
  };
  ClamdSession(int socket, bool local);
  bool Fill();
  bool Flush(std::string& why);
  bool Read(std::vector<ClamdReply>& replies, std::string& why);

  int socket_;
  bool local_;
  unsigned next_id_ = 1;
  std::size_t in_flight_ = 0;
  std::deque<Outgoing> outgoing_;
  std::string out_;
  int attach_ = -1;  // a descriptor that goes with the first byte of out_
  std::string in_;
  std::vector<unsigned> unreadable_;  // streams cut short by a failed read
  bool closed_after_limit_ = false;
  bool limit_seen_ = false;
  bool fault_ = false;
  unsigned streaming_ = 0;   // the request whose bytes are going out
  unsigned cut_stream_ = 0;  // a reply that is none: nothing more is read
  ClamdClock::time_point last_progress_ = ClamdClock::now();
};

}  // namespace outside
