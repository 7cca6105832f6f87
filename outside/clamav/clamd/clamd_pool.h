#pragma once
// Files spread over a pool of clamd servers, a few requests in flight on each. A
// server that refuses, breaks the protocol or does not answer in time is left out for
// the rest of the run, with one line saying so, and its unanswered files go to the
// others. A connection that ends is opened again; the files it had not answered are
// sent again, each alone, so that a file that ends a connection twice is named and
// no other file is lost with it. When no server is left the files not yet answered
// are handed back.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clamav/clamd/clamd_servers.h"
#include "clamav/clamd/clamd_session.h"

namespace outside {

struct ClamdPoolCalls {
  // A line for the screen: a server left out.
  std::function<void(const std::string&)> say;
  // The answers for file `index`: one, or with `ask_every` one from each server asked;
  // its descriptor is still open, and closed after.
  std::function<void(std::size_t index, int file, const std::vector<ClamdAnswer>&)> answer;
  // Whether the run was broken off.
  std::function<bool()> stop;
};

struct ClamdPoolSettings {
  // Requests in flight on one server, and on all: enough to hide each request's round
  // trip through the server's threads, few enough that the descriptors held stay far
  // below the usual limit of 1,024.
  std::size_t depth = 64;
  std::size_t total = 256;
  std::chrono::milliseconds timeout{150000};
  // Every server is asked about each file, one after another (Clean Up: servers
  // half-way through a signature update disagree); else the first that has room.
  bool ask_every = false;
};

class ClamdPool {
 public:
  ClamdPool(std::vector<ClamdServer> servers, const ClamdLimits& limits, ClamdPoolCalls calls,
            ClamdPoolSettings settings = {});
  ~ClamdPool();
  ClamdPool(const ClamdPool&) = delete;
  ClamdPool& operator=(const ClamdPool&) = delete;

  // Takes file `index`, open as `file` (the pool owns the descriptor from now on).
  // Returns as soon as it is on its way, or waits for room on a server.
  void Add(std::size_t index, int file);
  // Waits until every file is answered, no server is left, or the run is broken off.
  void Finish();
  // Whether a server is left.
  bool Serving() const;
  // The files no server answered and none is sending, in the order given, with their
  // descriptors (the caller owns them now).
  std::vector<std::pair<std::size_t, int>> TakeUnanswered();

 private:
  struct Server;
  struct File {
    int fd;
    // Connections that ended (or went silent) with it in flight; the server of the last.
    unsigned ended = 0;
    const Server* ended_on = nullptr;
    std::vector<bool> owed;  // ask_every: the servers still to ask, by position
    std::vector<ClamdAnswer> answers;
  };
  void Dispatch();
  Server* ServerFor(const File& file) const;
  bool Asks(const Server& server, const File& file) const;
  bool Owes(const File& file) const;
  bool Ready(Server& server, bool fresh);
  void Pump(std::chrono::milliseconds wait);
  bool Busy() const;
  void Serve(Server& server, short revents);
  void Take(std::size_t index, const Server& server, ClamdAnswer answer);
  void Settle(std::size_t index);
  void Ended(Server& server, const std::string& why, bool timed_out);
  void Requeue(Server& server);
  void Lose(Server& server, const std::string& why, std::size_t requeued = 0);

  std::vector<std::unique_ptr<Server>> servers_;
  std::uint64_t size_limit_;
  ClamdPoolCalls calls_;
  ClamdPoolSettings settings_;
  std::unordered_map<std::size_t, File> files_;  // taken and not yet answered, by index
  std::deque<std::size_t> waiting_;              // not in flight; the front goes out first
};

}  // namespace outside
