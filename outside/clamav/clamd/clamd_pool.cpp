#include "clamav/clamd/clamd_pool.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <map>
#include <thread>

#include "clamav/clamd/clamd_texts.h"

namespace outside {
namespace {

// How long one wait for the servers lasts at most, so a break and the time limit are seen.
constexpr std::chrono::milliseconds kWaitStep{500};
// Far less than a full window of small files takes a server to scan.
constexpr std::chrono::microseconds kGather{1000};
constexpr std::chrono::milliseconds kConnectLimit{10000};
constexpr std::chrono::milliseconds kPingLimit{3000};

}  // namespace

struct ClamdPool::Server {
  ClamdServer where;
  std::size_t position = 0;
  std::uint64_t stream_limit = 0;
  std::unique_ptr<ClamdSession> session;
  std::map<unsigned, std::size_t> sent;  // file index by request id
  bool alone = false;                    // a file sent again is in flight: nothing goes with it
  unsigned silent_ends = 0;              // connections ended in a row, no answer, no file to blame
  bool lost = false;
};

ClamdPool::ClamdPool(std::vector<ClamdServer> servers, const ClamdLimits& limits,
                     ClamdPoolCalls calls, ClamdPoolSettings settings)
    : size_limit_(std::numeric_limits<std::uint64_t>::max()),
      calls_(std::move(calls)),
      settings_(settings) {
  for (auto& where : servers) {
    size_limit_ = std::min(size_limit_, limits.For(where));
    // A stream cut after this many bytes was cut at the server's limit.
    const std::uint64_t stream =
        where.local ? std::numeric_limits<std::uint64_t>::max() : limits.stream;
    auto server = std::make_unique<Server>();
    server->where = std::move(where);
    server->position = servers_.size();
    server->stream_limit = stream;
    servers_.push_back(std::move(server));
  }
}

ClamdPool::~ClamdPool() {
  for (const auto& [index, file] : files_) close(file.fd);
}

bool ClamdPool::Serving() const {
  return std::any_of(servers_.begin(), servers_.end(), [](const auto& s) { return !s->lost; });
}

bool ClamdPool::Busy() const {
  return std::any_of(servers_.begin(), servers_.end(),
                     [](const auto& s) { return !s->sent.empty(); });
}

void ClamdPool::Add(std::size_t index, int file) {
  File& taken = files_[index];
  taken.fd = file;
  struct stat info {};
  if (fstat(file, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > size_limit_) {
    // The server would answer for part of the file, or for none of it.
    taken.answers.push_back({ClamdAnswer::kTooLarge, clamd_texts::kServersLimit, ""});
    Settle(index);
    return;
  }
  if (settings_.ask_every) {
    for (const auto& server : servers_) taken.owed.push_back(!server->lost);
  }
  waiting_.push_back(index);
  Dispatch();
  Pump(std::chrono::milliseconds(0));
  // Room for the next file, so the walk goes on while the servers work. With every
  // server's window full, the answers are left to gather a moment first: taken one
  // wake-up each, the bridge would cost as much work as the servers' scan of a small
  // file.
  while (Serving() && !waiting_.empty() && Busy() && !calls_.stop()) {
    std::this_thread::sleep_for(kGather);
    Pump(kWaitStep);
    Dispatch();
  }
}

void ClamdPool::Finish() {
  for (;;) {
    Dispatch();
    if (!Busy() || !Serving() || calls_.stop()) return;
    Pump(kWaitStep);
  }
}

std::vector<std::pair<std::size_t, int>> ClamdPool::TakeUnanswered() {
  std::vector<std::pair<std::size_t, int>> left;
  for (const std::size_t index : waiting_) {
    left.emplace_back(index, files_.at(index).fd);
    files_.erase(index);
  }
  waiting_.clear();
  std::sort(left.begin(), left.end());
  return left;
}

bool ClamdPool::Asks(const Server& server, const File& file) const {
  return !server.lost && (!settings_.ask_every || file.owed[server.position]);
}

bool ClamdPool::Owes(const File& file) const {
  return settings_.ask_every &&
         std::any_of(servers_.begin(), servers_.end(),
                     [&](const auto& server) { return Asks(*server, file); });
}

// The least busy server with room for the file. A file sent again goes alone to a
// server with nothing in flight, another than the one whose connection ended with it
// where there is one.
ClamdPool::Server* ClamdPool::ServerFor(const File& file) const {
  const bool again = file.ended > 0;
  const bool elsewhere =
      again && std::any_of(servers_.begin(), servers_.end(), [&](const auto& server) {
        return server.get() != file.ended_on && Asks(*server, file);
      });
  Server* best = nullptr;
  for (const auto& server : servers_) {
    if (!Asks(*server, file) || server->alone || server->sent.size() >= settings_.depth) continue;
    if (again && (!server->sent.empty() || (elsewhere && server.get() == file.ended_on))) continue;
    if (!best || server->sent.size() < best->sent.size()) best = server.get();
  }
  return best;
}

// A session that takes requests: opened anew for a file sent again, or when the server
// closed the idle one (clamd does after its ReadTimeout) before anything was owed on
// it. False when the server cannot be reached (it is left out).
bool ClamdPool::Ready(Server& server, bool fresh) {
  if (server.session && (fresh || (server.session->Idle() && server.session->ClosedWhileIdle()))) {
    server.session.reset();
  }
  if (server.session) return true;
  std::string why;
  server.session =
      ClamdSession::Open(server.where, std::min(settings_.timeout, kConnectLimit), why);
  if (!server.session) Lose(server, why);
  return server.session != nullptr;
}

// Sends waiting files to the servers with room, in order.
void ClamdPool::Dispatch() {
  for (std::size_t at = 0; at < waiting_.size();) {
    std::size_t in_flight = 0;
    for (const auto& server : servers_) in_flight += server->sent.size();
    if (in_flight >= settings_.total) return;
    const std::size_t index = waiting_[at];
    const File& file = files_.at(index);
    Server* server = ServerFor(file);
    if (!server) {
      // A file sent again waits for a server to empty: the files behind it wait too.
      if (file.ended > 0) return;
      ++at;
      continue;
    }
    if (!Ready(*server, file.ended > 0)) {
      at = 0;  // the line changed as the server was left out
      continue;
    }
    waiting_.erase(waiting_.begin() + static_cast<long>(at));
    server->sent.emplace(server->session->Send(file.fd), index);
    server->alone = file.ended > 0;
  }
}

void ClamdPool::Pump(std::chrono::milliseconds wait) {
  std::vector<pollfd> fds;
  std::vector<Server*> owners;
  for (auto& server : servers_) {
    if (!server->session) continue;
    fds.push_back({server->session->socket(), server->session->Events(), 0});
    owners.push_back(server.get());
  }
  if (fds.empty()) return;
  if (poll(fds.data(), fds.size(), static_cast<int>(wait.count())) < 0) return;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!owners[i]->lost && owners[i]->session) Serve(*owners[i], fds[i].revents);
  }
}

// Does the I/O poll found possible on a server's session and takes its answers.
void ClamdPool::Serve(Server& server, short revents) {
  std::vector<ClamdReply> replies;
  std::string why;
  const bool alive = revents == 0 || server.session->Work(revents, replies, why);
  for (auto& reply : replies) {
    const auto it = server.sent.find(reply.id);
    if (it == server.sent.end()) {
      Lose(server, clamd_texts::kNoServerAnswer);
      return;
    }
    const std::size_t index = it->second;
    server.sent.erase(it);
    server.silent_ends = 0;
    Take(index, server, std::move(reply.answer));
  }
  if (server.sent.empty()) server.alone = false;
  if (!alive) {
    if (server.session->Faulty()) {
      Lose(server, why);
    } else if (server.sent.empty() || server.session->ClosedAfterStreamLimit()) {
      // An idle session closed, or one closed after a stream over the server's limit (as
      // clamd does): the server is still fine, and the next file opens a new one.
      Requeue(server);
      server.session.reset();
    } else {
      Ended(server, why, false);
    }
  } else if (!server.sent.empty() &&
             ClamdClock::now() - server.session->WaitingSince() > settings_.timeout) {
    Ended(server, clamd_texts::kNoAnswerInTime, true);
  }
}

// An answer from `server` for file `index`: the file is answered, or (asking every
// server) goes on to the next.
void ClamdPool::Take(std::size_t index, const Server& server, ClamdAnswer answer) {
  File& file = files_.at(index);
  answer.server = server.where.Name();
  file.answers.push_back(std::move(answer));
  if (settings_.ask_every) file.owed[server.position] = false;
  if (Owes(file)) {
    waiting_.push_front(index);
  } else {
    Settle(index);
  }
}

void ClamdPool::Settle(std::size_t index) {
  const File& file = files_.at(index);
  calls_.answer(index, file.fd, file.answers);
  close(file.fd);
  files_.erase(index);
}

// A connection that ended, or went silent, with files in flight. A stream cut at a
// limit the server is known to have is too large; a file that was alone in flight is
// taken to have ended it and is not sent again; the others are sent again, each alone.
// A server that went silent, cannot be reached again, or ends a second connection in a
// row with no answer and no file to blame (one that drops every connection) is left out.
void ClamdPool::Ended(Server& server, const std::string& why, bool timed_out) {
  const bool blamed = server.alone;
  std::vector<std::size_t> again;
  const std::map<unsigned, std::size_t> sent = std::move(server.sent);
  server.sent.clear();
  server.alone = false;
  for (const auto& [id, index] : sent) {
    File& file = files_.at(index);
    if (!timed_out && id == server.session->CutStream() &&
        server.session->CutBytes() >= server.stream_limit) {
      Take(index, server, {ClamdAnswer::kTooLarge, clamd_texts::kStreamLimit, ""});
    } else if (++file.ended >= 2) {
      file.answers.push_back(
          {ClamdAnswer::kNoAnswer,
           timed_out ? clamd_texts::kNoAnswerForIt : clamd_texts::kEndedWhileScanning,
           server.where.Name()});
      Settle(index);
    } else {
      file.ended_on = &server;
      again.push_back(index);
    }
  }
  waiting_.insert(waiting_.begin(), again.begin(), again.end());
  server.session.reset();
  if (timed_out || (!blamed && ++server.silent_ends >= 2)) {
    Lose(server, why, again.size());
  } else {
    // A server that is going down may still take a connection for a moment: one that
    // answers a ping is up.
    std::string ignored;
    const auto limit = std::min(settings_.timeout, kConnectLimit);
    if (AskClamd(server.where, "PING", std::min(limit, kPingLimit), ignored) == "PONG") {
      server.session = ClamdSession::Open(server.where, limit, ignored);
    }
    if (!server.session) Lose(server, why, again.size());
  }
}

// The server's unanswered files go back to the front of the line, in their order.
void ClamdPool::Requeue(Server& server) {
  std::vector<std::size_t> back;
  for (const auto& [id, index] : server.sent) back.push_back(index);
  server.sent.clear();
  server.alone = false;
  waiting_.insert(waiting_.begin(), back.begin(), back.end());
}

void ClamdPool::Lose(Server& server, const std::string& why, std::size_t requeued) {
  requeued += server.sent.size();
  Requeue(server);
  server.session.reset();
  server.lost = true;
  calls_.say(clamd_texts::ServerLeftOut(server.where.Name(), why, requeued, Serving()));
  if (!settings_.ask_every) return;
  // Files that were to be asked of it have its absence for an answer. One answered by
  // the others now is settled; one no server answered stays for the caller.
  for (auto& [index, file] : files_) {
    if (!file.owed[server.position]) continue;
    file.owed[server.position] = false;
    file.answers.push_back(
        {ClamdAnswer::kNoAnswer, clamd_texts::LeftOutFirst(why), server.where.Name()});
  }
  for (std::size_t at = 0; at < waiting_.size();) {
    const File& file = files_.at(waiting_[at]);
    const bool answered = std::any_of(file.answers.begin(), file.answers.end(), [](const auto& a) {
      return a.kind != ClamdAnswer::kNoAnswer;
    });
    if (Owes(file) || !answered) {
      ++at;
      continue;
    }
    const std::size_t index = waiting_[at];
    waiting_.erase(waiting_.begin() + static_cast<long>(at));
    Settle(index);
  }
}

}  // namespace outside
