/*
 * Runs the fake clamd on one thread, which the constructor starts once both listeners are bound.
 * Serve loops, polling both listeners and every connection for up to 20 ms each time. It accepts
 * new connections, reads bytes and passed descriptors, takes commands and stream chunks from each
 * connection's input, and sends what gathers in its output. The destructor sets quit_ and joins.
 * stopped_ and answered_ are atomics, written by Serve and read by the test's thread. Each
 * Connection owns its socket and its unused passed descriptors, so erasing it from the list closes
 * them.
 */
#include "support/scripted_clamd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <list>
#include <stdexcept>
#include <vector>

namespace korvane::test {
namespace {

using Clock = std::chrono::steady_clock;

// The server's bounds: how long it runs at most, how many connections it takes, and
// how much of a file it keeps to choose its answer.
constexpr auto kLifetime = std::chrono::minutes(5);
constexpr std::size_t kMostConnections = 2000;
constexpr std::size_t kKept = 1 << 20;

struct Connection {
  int fd = -1;
  bool local = false;
  std::string in;
  std::deque<int> passed;  // descriptors that came with the bytes
  // Set by IDSESSION. After that, PING and VERSION no longer close the connection, and idle_close
  // applies.
  bool session = false;
  // Request ids count from 1 on each connection, shared by streams and FILDES.
  unsigned next_id = 1;
  // A stream being read: its request id and the bytes kept.
  unsigned streaming = 0;
  std::string stream;
  // Cleared once nothing more will be read. What is left in `out` is still sent.
  bool reading = true;
  std::string out;
  bool close_when_sent = false;
  Clock::time_point last_command = Clock::now();  // the last bytes read
  // The earliest time of the next send; trickle pushes it forward after each send.
  Clock::time_point next_byte = Clock::now();

  ~Connection() {
    for (const int fd_passed : passed) close(fd_passed);
    if (fd >= 0) close(fd);
  }
};

// Reads what is there, with the descriptors passed along; false at the end.
bool ReadInto(Connection& c) {
  char buffer[65536];
  // Room for up to eight descriptors in one message.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)];
  iovec bytes{buffer, sizeof buffer};
  msghdr message{};
  message.msg_iov = &bytes;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(c.fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  // A read that would block or was interrupted keeps the connection; any other error ends it.
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
    if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (h->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int passed = -1;
      std::memcpy(&passed, CMSG_DATA(h) + i * sizeof(int), sizeof(int));
      c.passed.push_back(passed);
    }
  }
  // Descriptors are collected before this, so those that arrive with the end of the stream are
  // still owned and closed.
  if (n == 0) return false;
  c.in.append(buffer, static_cast<std::size_t>(n));
  c.last_command = Clock::now();
  return true;
}

// pread reads from offset 0 whatever the descriptor's own offset is. It stops at end of file, at
// an error, or once kKept bytes are reached; the last read may go up to 64 KiB past that.
std::string ReadPassed(int fd) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; bytes.size() < kKept &&
                  (n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

int Listen(int family, const sockaddr* address, socklen_t size, int receive_buffer) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // The buffer is set before bind and listen, so accepted sockets start with it.
  if (receive_buffer > 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  if (fd < 0 || bind(fd, address, size) != 0 || listen(fd, 64) != 0) {
    throw std::runtime_error("the scripted clamd cannot listen");
  }
  return fd;
}

}  // namespace

ScriptedClamd::ScriptedClamd(ClamdScript script) : script_(std::move(script)) {
  socket_path_ = dir_ / "clamd.sock";
  // A server that answers early reads nothing more: a small buffer fills at once.
  const int buffer = script_.answers_early ? 4096 : 0;
  sockaddr_un local{};
  local.sun_family = AF_UNIX;
  std::strncpy(local.sun_path, socket_path_.c_str(), sizeof local.sun_path - 1);
  unix_listener_ = Listen(AF_UNIX, reinterpret_cast<const sockaddr*>(&local), sizeof local, buffer);
  sockaddr_in tcp{};
  tcp.sin_family = AF_INET;
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  tcp_listener_ = Listen(AF_INET, reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp, buffer);
  socklen_t size = sizeof tcp;
  getsockname(tcp_listener_, reinterpret_cast<sockaddr*>(&tcp), &size);
  port_ = ntohs(tcp.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedClamd::~ScriptedClamd() {
  quit_ = true;
  thread_.join();
}

void ScriptedClamd::Serve() {
  std::list<Connection> connections;
  std::size_t accepted = 0;
  const auto end_of_life = Clock::now() + kLifetime;
  // Called when a file's bytes equal stops_on. It unlinks the socket path as well, so later
  // connects fail as they would after a crash.
  const auto stop = [&] {
    connections.clear();
    close(unix_listener_);
    close(tcp_listener_);
    unlink(socket_path_.c_str());
    stopped_ = true;
  };
  // The reply to a request, or a session's end.
  const auto reply = [&](Connection& c, unsigned id, const std::string& name,
                         const std::string& bytes) {
    if (!script_.stops_on.empty() && bytes == script_.stops_on) return false;
    ++answered_;
    // For id 2 and a passed fd 7 answered "OK", this gives "2: fd[7]: OK" followed by a NUL.
    c.out += std::to_string(id) + ": " + name + ": " + script_.answer(bytes);
    // A trickled reply never ends.
    if (script_.trickle.count() == 0) c.out += '\0';
    return true;
  };
  // Takes the whole commands and stream chunks that are in; false when the server stops.
  const auto work = [&](Connection& c) {
    for (;;) {
      // A chunk is a 4-byte big-endian length, then that many bytes. A zero length ends the stream
      // and brings its reply.
      if (c.streaming != 0) {
        if (c.in.size() < 4) return true;
        std::uint32_t length = 0;
        std::memcpy(&length, c.in.data(), 4);
        length = ntohl(length);
        if (c.in.size() < 4 + length) return true;
        // Chunks are kept only while fewer than kKept bytes are in, so the answer comes from the
        // start of the file.
        if (c.stream.size() < kKept) c.stream.append(c.in, 4, std::min<std::size_t>(length, kKept));
        c.in.erase(0, 4 + length);
        if (script_.answers_early) {
          c.out += std::to_string(c.streaming) + ": stream: OK" + std::string(1, '\0');
          c.reading = false;
          return true;
        }
        if (length != 0) continue;
        const unsigned id = c.streaming;
        c.streaming = 0;
        if (!reply(c, id, "stream", c.stream)) return false;
        c.stream.clear();
        continue;
      }
      const auto end = c.in.find('\0');
      // Only a whole "z"-prefixed, NUL-ended command is taken. Otherwise the loop waits for more
      // bytes.
      if (c.in.empty() || c.in[0] != 'z' || end == std::string::npos) return true;
      const std::string command = c.in.substr(1, end - 1);
      if (command == "FILDES" && c.in.size() < end + 2) return true;  // its descriptor's byte
      c.in.erase(0, end + 1);
      if (command == "PING" || command == "VERSION") {
        c.out += (command == "PING" ? std::string("PONG") : script_.version) + '\0';
        // Outside a session, a PING or VERSION reply is the connection's last.
        c.close_when_sent = !c.session;
      } else if (command == "IDSESSION") {
        c.session = true;
      } else if (command == "INSTREAM") {
        c.streaming = c.next_id++;
      } else if (command == "FILDES" && !c.passed.empty()) {
        c.in.erase(0, 1);
        const int fd = c.passed.front();
        c.passed.pop_front();
        const std::string bytes = ReadPassed(fd);
        close(fd);
        // The reply names the descriptor by its number in this server.
        if (!reply(c, c.next_id++, "fd[" + std::to_string(fd) + "]", bytes)) return false;
      } else {
        // END, or what clamd would not take.
        c.in.clear();
        c.reading = false;
        c.close_when_sent = true;
        return true;
      }
    }
  };

  while (!quit_ && !stopped_ && Clock::now() < end_of_life) {
    std::vector<pollfd> fds = {{unix_listener_, POLLIN, 0}, {tcp_listener_, POLLIN, 0}};
    for (const Connection& c : connections) {
      // A trickling connection asks for POLLOUT only once next_byte has passed.
      const bool writing = !c.out.empty() && Clock::now() >= c.next_byte;
      fds.push_back(
          {c.fd, static_cast<short>((c.reading ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0});
    }
    // The 20 ms bound makes quit_, the lifetime and idle_close get checked often.
    poll(fds.data(), fds.size(), 20);
    for (std::size_t l = 0; l < 2; ++l) {
      // After kMostConnections accepts, further connections stay in the backlog.
      if (!(fds[l].revents & POLLIN) || accepted >= kMostConnections) continue;
      const int fd = accept4(fds[l].fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) continue;
      ++accepted;
      connections.emplace_back();
      connections.back().fd = fd;
      connections.back().local = l == 0;
    }
    // fds[2..] follow the list's order as it was before this round's accepts. Newly accepted
    // connections have no entry and get revents 0.
    std::size_t at = 2;
    bool stopping = false;
    for (auto it = connections.begin(); it != connections.end() && !stopping;) {
      Connection& c = *it;
      const short revents = at < fds.size() ? fds[at++].revents : 0;
      bool open = true;
      // A connection that no longer reads is dropped when poll reports a hang-up or error on it.
      if (revents & (POLLIN | POLLHUP | POLLERR)) open = c.reading && ReadInto(c);
      if (open && c.reading) {
        if (!work(c)) {
          stopping = true;
          // Leaving at once skips the rest of the list; stop then closes every connection.
          break;
        }
      }
      if (open && !c.out.empty() && (revents & POLLOUT)) {
        // When trickling, each send carries one byte.
        const std::size_t most = script_.trickle.count() ? 1 : c.out.size();
        const ssize_t n = send(c.fd, c.out.data(), most, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) c.out.erase(0, static_cast<std::size_t>(n));
        if (n < 0 && errno != EAGAIN) open = false;
        c.next_byte = Clock::now() + script_.trickle;
      }
      // Once `out` is empty, a connection marked to close is erased, which closes its socket.
      if (open && c.out.empty() && c.close_when_sent) open = false;
      if (open && c.session && c.reading && script_.idle_close.count() &&
          Clock::now() - c.last_command > script_.idle_close) {
        c.out += "COMMAND READ TIMED OUT\n";
        c.reading = false;
        c.close_when_sent = true;
      }
      it = open ? std::next(it) : connections.erase(it);
    }
    if (stopping) stop();
  }
  // A stop has already closed and unlinked everything. Otherwise the listeners close here, and the
  // socket file goes with dir_.
  if (!stopped_) {
    connections.clear();
    close(unix_listener_);
    close(tcp_listener_);
  }
}

}  // namespace korvane::test
