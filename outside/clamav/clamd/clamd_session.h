#pragma once
// One connection to a clamd server: a session (IDSESSION) in which requests are
// pipelined. A file goes as its open descriptor over a local socket (FILDES) and as
// its bytes over TCP (INSTREAM), so no name travels to the server or comes back.
// Every reply is read strictly; anything else ends the connection.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clamav/clamd/clamd_servers.h"

namespace outside {

using ClamdClock = std::chrono::steady_clock;

struct ClamdAnswer {
  // kNoAnswer: the servers gave none for the file (the text says why).
  enum Kind { kClean, kInfected, kTooLarge, kUnreadable, kError, kNoAnswer } kind = kError;
  std::string text;    // the signature, or what went wrong
  std::string server;  // the server that answered, as named
};

struct ClamdReply {
  unsigned id = 0;
  ClamdAnswer answer;
};

// ClamAV's name for a file it stopped at one of its limits starts with
// "Heuristics.Limits.Exceeded", and may go on with a dot and the limit's name: that
// name (empty when there is none); nothing for any other signature.
std::optional<std::string_view> ExceededLimit(std::string_view signature);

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
  // Nothing queued, nothing unanswered.
  bool Idle() const { return owed_.empty() && outgoing_.empty() && out_.empty(); }
  // Whether the server has closed an idle session (clamd does after its ReadTimeout),
  // or said something when it owes nothing: either way it takes no request.
  bool ClosedWhileIdle() const;

  int socket() const { return socket_; }
  // What to wait for: replies always, room to write while a request is not yet sent.
  short Events() const;
  // Reads and writes what poll() found possible; the replies go to `replies`. False when
  // the connection is over, with `why` set.
  bool Work(short revents, std::vector<ClamdReply>& replies, std::string& why);
  // Since when the server owes an answer: the last whole reply, or the moment the
  // oldest unanswered request was fully sent (or the session had work again), whichever
  // is later. Bytes dribbling either way do not count.
  ClamdClock::time_point WaitingSince() const;
  // Whether the connection ended because the server broke the protocol: an answer that
  // is none, or one to a request it was not (yet wholly) sent.
  bool Faulty() const { return fault_; }
  // Whether the server closed the connection after a stream over its limit (clamd
  // does so): the server itself is still fine.
  bool ClosedAfterStreamLimit() const { return closed_after_limit_; }
  // The request whose bytes were being streamed when the connection ended (0: none),
  // and how many of its bytes had gone out by then.
  unsigned CutStream() const { return cut_stream_; }
  std::uint64_t CutBytes() const { return cut_bytes_; }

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
  std::deque<Outgoing> outgoing_;
  std::string out_;
  int attach_ = -1;         // a descriptor that goes with the first byte of out_
  unsigned finishing_ = 0;  // the request whose last bytes are in out_
  // The requests fully sent and not yet answered, with the time each went out: only
  // these may be answered.
  std::map<unsigned, ClamdClock::time_point> owed_;
  std::string in_;
  std::vector<unsigned> unreadable_;  // streams cut short by a failed read
  bool closed_after_limit_ = false;
  bool limit_seen_ = false;
  bool fault_ = false;
  bool stream_refused_ = false;  // the stream going out was answered over the limit
  unsigned streaming_ = 0;       // the request whose bytes are going out
  std::uint64_t streamed_ = 0;   // and how many of them were handed to the socket
  unsigned cut_stream_ = 0;
  std::uint64_t cut_bytes_ = 0;
  ClamdClock::time_point last_reply_ = ClamdClock::now();
  ClamdClock::time_point busy_since_ = ClamdClock::now();
};

}  // namespace outside
