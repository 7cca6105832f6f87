#include "clamav/clamd/clamd_pool.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <map>

#include "clamav/clamd/clamd_texts.h"

namespace outside {
namespace {

// How long one wait for the servers lasts at most, so a break and the time limit are seen.
constexpr std::chrono::milliseconds kWaitStep{500};
constexpr std::chrono::milliseconds kConnectLimit{10000};

}  // namespace

struct ClamdPool::Server {
  ClamdServer where;
  std::unique_ptr<ClamdSession> session;
  std::map<unsigned, File> sent;  // by request id
  bool lost = false;
};

ClamdPool::ClamdPool(std::vector<ClamdServer> servers, const ClamdLimits& limits,
                     ClamdPoolCalls calls, ClamdPoolSettings settings)
    : size_limit_(std::numeric_limits<std::uint64_t>::max()),
      calls_(std::move(calls)),
      settings_(settings) {
  for (auto& where : servers) {
    size_limit_ = std::min(size_limit_, limits.For(where));
    servers_.push_back(std::make_unique<Server>(Server{std::move(where), nullptr, {}, false}));
  }
}

ClamdPool::~ClamdPool() {
  for (auto& server : servers_) {
    for (const auto& [id, file] : server->sent) close(file.fd);
  }
  for (std::size_t i = waiting_start_; i < waiting_.size(); ++i) close(waiting_[i].fd);
}

bool ClamdPool::Serving() const {
  return std::any_of(servers_.begin(), servers_.end(), [](const auto& s) { return !s->lost; });
}

void ClamdPool::Answer(const File& file, const ClamdAnswer& answer) {
  calls_.answer(file.index, file.fd, answer);
  close(file.fd);
}

void ClamdPool::Add(std::size_t index, int file) {
  struct stat info {};
  if (fstat(file, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > size_limit_) {
    // The server would answer for part of the file, or for none of it.
    Answer({index, file}, {ClamdAnswer::kTooLarge, clamd_texts::kServersLimit});
    return;
  }
  waiting_.push_back({index, file});
  Dispatch();
  Pump(std::chrono::milliseconds(0));
  // Room for the next file, so the walk goes on while the servers work.
  while (Serving() && waiting_.size() > waiting_start_ && !calls_.stop()) {
    Pump(kWaitStep);
    Dispatch();
  }
}

void ClamdPool::Finish() {
  for (;;) {
    Dispatch();
    const bool busy = std::any_of(servers_.begin(), servers_.end(),
                                  [](const auto& s) { return !s->sent.empty(); });
    if (!busy || !Serving() || calls_.stop()) return;
    Pump(kWaitStep);
  }
}

std::vector<std::pair<std::size_t, int>> ClamdPool::TakeUnanswered() {
  std::vector<std::pair<std::size_t, int>> left;
  for (std::size_t i = waiting_start_; i < waiting_.size(); ++i) {
    left.emplace_back(waiting_[i].index, waiting_[i].fd);
  }
  waiting_.clear();
  waiting_start_ = 0;
  std::sort(left.begin(), left.end());
  return left;
}

// Sends waiting files to the servers with room, the least busy first.
void ClamdPool::Dispatch() {
  while (waiting_.size() > waiting_start_) {
    std::size_t in_flight = 0;
    for (const auto& server : servers_) in_flight += server->sent.size();
    if (in_flight >= settings_.total) break;
    Server* best = nullptr;
    for (auto& server : servers_) {
      if (server->lost || server->sent.size() >= settings_.depth) continue;
      if (!best || server->sent.size() < best->sent.size()) best = server.get();
    }
    if (!best) break;
    if (!best->session) {
      std::string why;
      best->session =
          ClamdSession::Open(best->where, std::min(settings_.timeout, kConnectLimit), why);
      if (!best->session) {
        Lose(*best, why);
        continue;
      }
    }
    const File file = waiting_[waiting_start_++];
    best->sent.emplace(best->session->Send(file.fd), file);
    Serve(*best, POLLOUT);
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(waiting_start_));
  waiting_start_ = 0;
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

// Does the I/O poll found possible on a server's session and takes its answers; a
// server that fails is left out.
void ClamdPool::Serve(Server& server, short revents) {
  std::vector<ClamdReply> replies;
  std::string why;
  const bool alive = revents == 0 || server.session->Work(revents, replies, why);
  for (const auto& reply : replies) {
    const auto it = server.sent.find(reply.id);
    if (it == server.sent.end()) {
      Lose(server, clamd_texts::kNoServerAnswer);
      return;
    }
    const File file = it->second;
    server.sent.erase(it);
    Answer(file, reply.answer);
  }
  if (!alive) {
    // A server that closed an idle session, or closed it after a stream over its
    // limit (as clamd does), is still fine: the next file opens a new one.
    if (server.sent.empty() || server.session->ClosedAfterStreamLimit()) {
      Requeue(server);
      server.session.reset();
    } else if (!Reopened(server, why)) {
      Lose(server, why);
    }
  } else if (!server.sent.empty() &&
             ClamdClock::now() - server.session->last_progress() > settings_.timeout) {
    Lose(server, clamd_texts::kNoAnswerInTime);
  }
}

// After a connection that ended while a file was streamed: a server that takes a new
// one at once closed the stream itself, as clamd does over its stream limit before its
// answer gets out. That file is answered as too large; the others go again.
bool ClamdPool::Reopened(Server& server, const std::string& why) {
  const auto cut = server.sent.find(server.session->CutStream());
  if (cut == server.sent.end()) return false;
  std::string ignored;
  auto again =
      ClamdSession::Open(server.where, std::min(settings_.timeout, kConnectLimit), ignored);
  if (!again) return false;
  const File file = cut->second;
  server.sent.erase(cut);
  Requeue(server);
  server.session = std::move(again);
  Answer(file, {ClamdAnswer::kTooLarge, clamd_texts::StreamCut(why)});
  return true;
}

// The server's unanswered files go back to the front of the line, in their order.
void ClamdPool::Requeue(Server& server) {
  std::vector<File> back;
  for (const auto& [id, file] : server.sent) back.push_back(file);
  server.sent.clear();
  waiting_.insert(waiting_.begin() + static_cast<long>(waiting_start_), back.begin(), back.end());
}

void ClamdPool::Lose(Server& server, const std::string& why) {
  const std::size_t unanswered = server.sent.size();
  Requeue(server);
  server.session.reset();
  server.lost = true;
  calls_.say(clamd_texts::ServerLeftOut(server.where.Name(), why, unanswered, Serving()));
}

}  // namespace outside
