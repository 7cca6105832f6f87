#pragma once
// Files spread over a pool of clamd servers, a few requests in flight on each. A
// server that refuses, drops the connection or does not answer in time is left out
// for the rest of the run, with one line saying so, and its unanswered files go to
// the others. When none is left the files not yet answered are handed back.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clamav/clamd/clamd_servers.h"
#include "clamav/clamd/clamd_session.h"

namespace outside {

struct ClamdPoolCalls {
  // A line for the screen: a server left out.
  std::function<void(const std::string&)> say;
  // The answer for file `index`; its descriptor is still open, and closed after.
  std::function<void(std::size_t index, int file, const ClamdAnswer&)> answer;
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
  // The files no server answered, in the order given, with their descriptors (the
  // caller owns them now).
  std::vector<std::pair<std::size_t, int>> TakeUnanswered();

 private:
  struct File {
    std::size_t index;
    int fd;
  };
  struct Server;
  void Dispatch();
  void Pump(std::chrono::milliseconds wait);
  void Serve(Server& server, short revents);
  void Answer(const File& file, const ClamdAnswer& answer);
  void Lose(Server& server, const std::string& why);
  bool Reopened(Server& server, const std::string& why);
  void Requeue(Server& server);

  std::vector<std::unique_ptr<Server>> servers_;
  std::uint64_t size_limit_;
  ClamdPoolCalls calls_;
  ClamdPoolSettings settings_;
  std::vector<File> waiting_;  // in order; the front goes out first
  std::size_t waiting_start_ = 0;
};

}  // namespace outside
