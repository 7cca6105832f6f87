/*
 * Speaks to clamd over a Unix or TCP socket: Connect, SendAll and WaitFor give non-blocking
 * sockets bounded by one deadline, ParseClamdReply checks each session reply, and AskClamd sends
 * one command and reads one reply. In a ClamdSession, Send queues a request, and Fill turns the
 * head of the queue into the bytes in out_: a FILDES command that carries the descriptor, or an
 * INSTREAM command followed by length-prefixed chunks and an end mark. Flush writes out_ and moves
 * a request into owed_ once its last byte is out. Read splits incoming bytes at NUL and accepts
 * only replies to owed requests. The caller polls socket() for Events() and passes what poll
 * returned to Work, which reads and then writes.
 */
#include "clamav/clamd/clamd_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "clamav/clamd/clamd_texts.h"

namespace outside {
namespace {

// Bytes of a file per INSTREAM chunk.
constexpr std::size_t kChunk = 256 * 1024;
// Unanswered replies kept at most before the connection counts as broken: a reply is
// a signature name or a short error.
constexpr std::size_t kLongestReply = 64 * 1024;

// Reads errno when called, so it must run before anything else (such as close) can change it.
std::string Errno(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Polls one descriptor until the deadline, working out the time left again after each EINTR so
// interruptions do not stretch the wait. A deadline already past gives a zero timeout, which is a
// single non-blocking check. Returns poll's result: 1 when ready, 0 on timeout.
int WaitFor(int fd, short events, ClamdClock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ClamdClock::now());
    pollfd wait_for{fd, events, 0};
    const int ready = poll(&wait_for, 1, static_cast<int>(std::max<long>(0, left.count())));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

// A connected non-blocking socket, or -1 with `why` set.
int Connect(const ClamdServer& server, std::chrono::milliseconds limit, std::string& why) {
  // One deadline covers every address tried, so a host with several addresses still fails within
  // `limit` overall.
  const auto deadline = ClamdClock::now() + limit;
  const auto attempt = [&](int family, const sockaddr* address, socklen_t size) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      why = Errno(clamd_texts::kNoSocket);
      return -1;
    }
    // A non-blocking connect normally reports EINPROGRESS. Completion is then awaited as
    // writability, and its outcome is read from SO_ERROR.
    if (connect(fd, address, size) != 0 && errno != EINPROGRESS) {
      why = Errno(clamd_texts::kRefused);
      close(fd);
      return -1;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (WaitFor(fd, POLLOUT, deadline) != 1) {
      why = clamd_texts::kNoAnswerInTime;
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      errno = error;
      why = Errno(clamd_texts::kRefused);
    } else {
      // Commands and chunks go out at once, not held back to fill a packet.
      if (family != AF_UNIX) {
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      }
      return fd;
    }
    close(fd);
    return -1;
  };
  if (server.local) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The NUL copied after the path needs a byte of sun_path too, hence >=: a path exactly as long
    // as sun_path is refused.
    if (server.path.size() >= sizeof address.sun_path) {
      why = clamd_texts::kSocketPathTooLong;
      return -1;
    }
    std::memcpy(address.sun_path, server.path.c_str(), server.path.size() + 1);
    return attempt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = getaddrinfo(server.host.c_str(), server.port.c_str(), &hints, &found)) {
    why = clamd_texts::UnknownHost(gai_strerror(error));
    return -1;
  }
  int fd = -1;
  // Addresses are tried in getaddrinfo's order until one connects; `why` keeps the reason from the
  // last failed attempt.
  for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = attempt(a->ai_family, a->ai_addr, a->ai_addrlen);
  }
  freeaddrinfo(found);
  return fd;
}

// Writes all of `bytes`, retrying at once after EINTR or a short write and waiting for room only
// on EAGAIN. MSG_NOSIGNAL makes a closed peer an EPIPE error rather than a SIGPIPE.
bool SendAll(int fd, std::string_view bytes, ClamdClock::time_point deadline, std::string& why) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      why = Errno(clamd_texts::kConnectionLost);
      return false;
    } else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline) != 1) {
      why = clamd_texts::kNoAnswerInTime;
      return false;
    }
  }
  return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Example: "Heuristics.Limits.Exceeded.MaxFileSize" yields "MaxFileSize", and the bare prefix
// yields an empty view.
std::optional<std::string_view> ExceededLimit(std::string_view signature) {
  static constexpr std::string_view kLimits = "Heuristics.Limits.Exceeded";
  if (signature.substr(0, kLimits.size()) != kLimits) return std::nullopt;
  std::string_view limit = signature.substr(kLimits.size());
  if (!limit.empty() && limit.front() == '.') limit.remove_prefix(1);
  return limit;
}

std::optional<ClamdReply> ParseClamdReply(std::string_view reply) {
  ClamdReply parsed;
  std::size_t digits = 0;
  // Reading at most nine digits keeps id * 10 within unsigned range. With a longer number a digit
  // stands where ": " must be, so the reply is rejected. Id 0 is rejected because session ids
  // start at 1.
  while (digits < reply.size() && digits < 9 && reply[digits] >= '0' && reply[digits] <= '9') {
    parsed.id = parsed.id * 10 + static_cast<unsigned>(reply[digits] - '0');
    ++digits;
  }
  if (digits == 0 || parsed.id == 0 || reply.substr(digits, 2) != ": ") return std::nullopt;
  std::string_view rest = reply.substr(digits + 2);
  // Checked before the name prefixes, since this reply carries no object name.
  if (rest == "INSTREAM size limit exceeded. ERROR") {
    parsed.answer = {ClamdAnswer::kTooLarge, clamd_texts::kStreamLimit, {}};
    return parsed;
  }
  // The scanned object's name: "stream" for streamed bytes, "fd[N]" for a descriptor.
  bool named = false;
  if (rest.substr(0, 8) == "stream: ") {
    rest.remove_prefix(8);
    named = true;
  } else if (rest.substr(0, 3) == "fd[") {
    // Example: "fd[12]: OK" finds "]: " at 5, checks that "12" is all digits and leaves "OK".
    // "fd[]: OK" fails because close is not greater than 3.
    const auto close = rest.find("]: ");
    if (close != std::string_view::npos && close > 3 &&
        std::all_of(rest.begin() + 3, rest.begin() + static_cast<long>(close),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      rest.remove_prefix(close + 3);
      named = true;
    }
  }
  if (named && rest == "OK") {
    parsed.answer = {ClamdAnswer::kClean, {}, {}};
    return parsed;
  }
  // The size test rules out a bare " FOUND" with an empty signature. A signature that holds a
  // space makes the whole reply rejected rather than taken as a find.
  if (named && EndsWith(rest, " FOUND") && rest.size() > 6) {
    const std::string_view signature = rest.substr(0, rest.size() - 6);
    if (signature.find(' ') != std::string_view::npos) return std::nullopt;
    if (const auto limit = ExceededLimit(signature)) {
      parsed.answer = {ClamdAnswer::kTooLarge, clamd_texts::OverServersLimit(*limit), {}};
    } else {
      parsed.answer = {ClamdAnswer::kInfected, std::string(signature), {}};
    }
    return parsed;
  }
  // Any error text, whether or not it follows a name, becomes kError with the words before "
  // ERROR".
  if (EndsWith(rest, " ERROR")) {
    parsed.answer = {ClamdAnswer::kError, std::string(rest.substr(0, rest.size() - 6)), {}};
    return parsed;
  }
  return std::nullopt;
}

std::optional<std::string> AskClamd(const ClamdServer& server, const std::string& command,
                                    std::chrono::milliseconds limit, std::string& why) {
  // The deadline spans connect, send and every read: Connect gets the full limit, and the send and
  // reads share what remains of it.
  const auto deadline = ClamdClock::now() + limit;
  const int fd = Connect(server, limit, why);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> reply;
  // The "z" prefix selects clamd's NUL-terminated form, so the reply also ends at a NUL. The NUL
  // is appended as a separate string because a literal's NUL would not be concatenated.
  if (SendAll(fd, "z" + command + std::string(1, '\0'), deadline, why)) {
    std::string got;
    for (;;) {
      if (WaitFor(fd, POLLIN, deadline) != 1) {
        why = clamd_texts::kNoAnswerInTime;
        break;
      }
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) {
        why = n == 0 ? clamd_texts::kConnectionClosed : Errno(clamd_texts::kConnectionLost);
        break;
      }
      got.append(buffer, static_cast<std::size_t>(n));
      // Bytes after the first NUL are dropped; only one reply is expected here.
      if (const auto end = got.find('\0'); end != std::string::npos) {
        reply = got.substr(0, end);
        break;
      }
      if (got.size() > kLongestReply) {
        why = clamd_texts::kAnswerTooLong;
        break;
      }
    }
  }
  close(fd);
  return reply;
}

std::unique_ptr<ClamdSession> ClamdSession::Open(const ClamdServer& server,
                                                 std::chrono::milliseconds limit,
                                                 std::string& why) {
  const int fd = Connect(server, limit, why);
  if (fd < 0) return nullptr;
  // The explicit length keeps the command's terminating NUL inside the view.
  static constexpr std::string_view kStart{"zIDSESSION\0", 11};
  if (!SendAll(fd, kStart, ClamdClock::now() + limit, why)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ClamdSession>(new ClamdSession(fd, server.local));
}

ClamdSession::ClamdSession(int socket, bool local) : socket_(socket), local_(local) {}

ClamdSession::~ClamdSession() {
  // zEND goes out only when no request is half-written, since its bytes would otherwise land
  // inside a partly sent command or chunk. MSG_DONTWAIT keeps the destructor from blocking, and
  // sizeof counts the NUL that ends the command.
  if (out_.empty() && outgoing_.empty()) {
    static constexpr char kEnd[] = "zEND";
    send(socket_, kEnd, sizeof kEnd, MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  close(socket_);
}

unsigned ClamdSession::Send(int file) {
  // Set only when an idle session gets work, so WaitingSince does not count the idle time before
  // this request.
  if (Idle()) busy_since_ = ClamdClock::now();
  outgoing_.push_back({next_id_, file});
  return next_id_++;
}

bool ClamdSession::ClosedWhileIdle() const {
  // A zero timeout makes this a non-blocking look: readable data, a hangup or an error on a
  // session that owes nothing all mean it takes no request.
  pollfd look{socket_, static_cast<short>(POLLIN | POLLRDHUP), 0};
  return poll(&look, 1, 0) != 0;
}

ClamdClock::time_point ClamdSession::WaitingSince() const {
  // Ids grow in Send order and requests go out in queue order, so owed_.begin() is the oldest
  // unanswered request.
  auto since = std::max(last_reply_, busy_since_);
  if (!owed_.empty()) since = std::max(since, owed_.begin()->second);
  return since;
}

short ClamdSession::Events() const {
  // POLLOUT is asked for only while bytes are pending; otherwise poll would wake at once for every
  // writable socket.
  return static_cast<short>(POLLIN | (out_.empty() && outgoing_.empty() ? 0 : POLLOUT));
}

// The next bytes of the first request not yet sent. False when nothing is left.
bool ClamdSession::Fill() {
  // Builds one piece at a time (a FILDES command, an INSTREAM command, one chunk, or the end
  // mark), and only after out_ has been fully sent.
  while (out_.empty() && !outgoing_.empty()) {
    Outgoing& request = outgoing_.front();
    if (local_) {
      // The command and one byte that carries the descriptor, in one packet.
      out_.assign("zFILDES\0\0", 9);
      attach_ = request.file;
      finishing_ = request.id;
      outgoing_.pop_front();
      break;
    }
    // The first call for a TCP request sends only the INSTREAM command; later calls read chunks
    // from request.offset.
    if (!request.started) {
      out_.assign("zINSTREAM\0", 10);
      request.started = true;
      streaming_ = request.id;
      streamed_ = 0;
      break;
    }
    char buffer[kChunk];
    // pread leaves the descriptor's own offset untouched, so the file is read from its start
    // wherever the caller left it.
    const ssize_t n = pread(request.file, buffer, sizeof buffer, request.offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The end of the file. A read that failed ends the stream too; the server's
      // answer for the bytes it got is then no answer for the file.
      if (n < 0) unreadable_.push_back(request.id);
      // A zero length (four zero bytes) ends an INSTREAM stream.
      out_.assign(4, '\0');
      finishing_ = request.id;
      outgoing_.pop_front();
      break;
    }
    // Each chunk is a four-byte length in network byte order, then the bytes. For example, a full
    // 262144-byte chunk is prefixed 00 04 00 00.
    const std::uint32_t length = htonl(static_cast<std::uint32_t>(n));
    out_.assign(reinterpret_cast<const char*>(&length), 4);
    out_.append(buffer, static_cast<std::size_t>(n));
    request.offset += n;
    streamed_ += static_cast<std::uint64_t>(n);
  }
  return !out_.empty();
}

bool ClamdSession::Flush(std::string& why) {
  while (Fill()) {
    ssize_t n;
    // The descriptor rides as SCM_RIGHTS data with the first byte sent. attach_ is cleared once
    // any byte has gone out, so the rest of a partial send carries no second copy.
    if (attach_ >= 0) {
      iovec bytes{out_.data(), out_.size()};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
      msghdr message{};
      message.msg_iov = &bytes;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      cmsghdr* header = CMSG_FIRSTHDR(&message);
      header->cmsg_level = SOL_SOCKET;
      header->cmsg_type = SCM_RIGHTS;
      header->cmsg_len = CMSG_LEN(sizeof(int));
      std::memcpy(CMSG_DATA(header), &attach_, sizeof(int));
      n = sendmsg(socket_, &message, MSG_NOSIGNAL);
      if (n > 0) attach_ = -1;
    } else {
      n = send(socket_, out_.data(), out_.size(), MSG_NOSIGNAL);
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN leaves out_ as it is; the next POLLOUT resumes where the send stopped.
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) {
      why = Errno(clamd_texts::kConnectionLost);
      return false;
    }
    out_.erase(0, static_cast<std::size_t>(n));
    // A request is out once its last bytes are (a stream's end mark): from then on it
    // may be answered.
    if (out_.empty() && finishing_ != 0) {
      owed_.emplace(finishing_, ClamdClock::now());
      // The stream's own end clears streaming_, so a connection that breaks later does not count
      // this stream as cut.
      if (finishing_ == streaming_) streaming_ = 0;
      finishing_ = 0;
    }
  }
  return true;
}

// Drains the socket until EAGAIN and splits in_ at NUL bytes into replies; a reply that has not
// yet ended stays in in_ across calls.
bool ClamdSession::Read(std::vector<ClamdReply>& replies, std::string& why) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) {
      why = n == 0 ? clamd_texts::kConnectionClosed : Errno(clamd_texts::kConnectionLost);
      return false;
    }
    in_.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t end; (end = in_.find('\0', start)) != std::string::npos; start = end + 1) {
      const std::string_view text(in_.data() + start, end - start);
      auto reply = ParseClamdReply(text);
      // Only a request fully sent can have been scanned: an answer to one still going
      // out (or never sent, or answered already) is the server's fault. The one
      // exception is the stream going out refused at the server's limit (clamd then
      // closes the connection, and so does the session).
      const auto owed = reply ? owed_.find(reply->id) : owed_.end();
      const bool refused = reply && reply->id == streaming_ &&
                           reply->answer.kind == ClamdAnswer::kTooLarge &&
                           reply->answer.text == clamd_texts::kStreamLimit;
      if (owed == owed_.end() && !refused) {
        why = reply ? clamd_texts::kNoServerAnswer : clamd_texts::NoAnswer(text.substr(0, 200));
        fault_ = true;
        return false;
      }
      if (refused) {
        streaming_ = 0;
        stream_refused_ = true;
      } else {
        owed_.erase(owed);
      }
      last_reply_ = ClamdClock::now();
      // Remembers that some reply reported the stream limit, which Work uses to tell a close
      // caused by that limit from any other close.
      limit_seen_ = limit_seen_ || reply->answer.text == clamd_texts::kStreamLimit;
      // A stream cut short by a failed read still gets the server's answer. That answer covers
      // only part of the file, so it is replaced here.
      const auto failed = std::find(unreadable_.begin(), unreadable_.end(), reply->id);
      if (failed != unreadable_.end()) {
        unreadable_.erase(failed);
        reply->answer = {ClamdAnswer::kUnreadable, clamd_texts::kCannotRead, {}};
      }
      replies.push_back(std::move(*reply));
    }
    // Consumed replies are dropped with one erase after the loop, which keeps the views into in_
    // valid while it runs.
    in_.erase(0, start);
    // What remains is one reply with no end yet; more than kLongestReply of it counts as a
    // protocol fault.
    if (in_.size() > kLongestReply) {
      why = clamd_texts::kAnswerTooLong;
      fault_ = true;
      return false;
    }
    // Returned only after the batch is delivered, so replies that arrived together with the
    // refusal still reach the caller.
    if (stream_refused_) {
      why = clamd_texts::kStreamLimit;
      return false;
    }
  }
}

// Reads before writing, so replies already sent are taken even when the write then fails.
bool ClamdSession::Work(short revents, std::vector<ClamdReply>& replies, std::string& why) {
  bool alive = true;
  if (revents & (POLLIN | POLLERR | POLLHUP)) alive = Read(replies, why);
  if (alive && (revents & POLLOUT)) alive = Flush(why);
  if (!alive && !fault_) {
    // Replies the server sent before it closed still count, and tell whether it closed
    // because of a stream over its limit.
    std::string ignored;
    // Its own error is dropped, so `why` keeps the reason the connection first failed.
    Read(replies, ignored);
    closed_after_limit_ = limit_seen_;
    if (!limit_seen_) {
      cut_stream_ = streaming_;
      cut_bytes_ = streamed_;
    }
  }
  return alive;
}

}  // namespace outside
