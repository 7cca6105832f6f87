/*
 * Runs a clamd of the test's own and waits until it answers. The constructor writes the signatures
 * and a configuration into its temporary folder, takes a free loopback port, spawns clamd with its
 * output sent to a log file, then polls the local socket with PING. If clamd exits or does not
 * answer within 60 seconds, it is killed and the constructor throws with the log's text. The
 * destructor ends a running server with SIGTERM and reaps it. Kill uses SIGKILL and sets the pid
 * to -1, so the destructor then does nothing.
 */
#include "support/clamd_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace korvane::test {
namespace {

constexpr const char* kClamd = "/usr/sbin/clamd";

// Answers true only if a connection succeeds and the reply begins with PONG. A refused connection,
// for example while clamd is still loading, just gives false.
bool Pings(const std::string& socket_path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  bool answers = false;
  // The six bytes are "zPING" and its terminating NUL, which the z form of the command requires.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write(fd, "zPING", 6) == 6) {
    char reply[8] = {};
    answers = read(fd, reply, sizeof reply - 1) >= 4 && std::strncmp(reply, "PONG", 4) == 0;
  }
  close(fd);
  return answers;
}

}  // namespace

// Binding to port 0 lets the kernel choose a port, and getsockname reads that choice back. The
// socket is closed before returning, so nothing listens on the port.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

bool TestClamd::Installed() {
  return access(kClamd, X_OK) == 0;
}

TestClamd::TestClamd(const std::string& signatures, const std::string& extra) {
  std::filesystem::create_directories(dir_ / "db");
  std::filesystem::create_directories(dir_ / "tmp");
  WriteFile(dir_ / "db/test.ndb", signatures);
  port_ = FreePort();
  WriteFile(ConfigPath(), "LocalSocket " + dir_ / "clamd.sock" + "\nTCPSocket " +
                              std::to_string(port_) + "\nTCPAddr 127.0.0.1\nDatabaseDirectory " +
                              dir_ / "db" + "\nTemporaryDirectory " + dir_ / "tmp" +
                              "\nForeground yes\nMaxThreads 4\n" + extra);
  const std::string log = dir_ / "clamd.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Standard error goes to the same log, so a failure message appears in Log().
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string program = kClamd, foreground = "--foreground",
              config = "--config-file=" + ConfigPath();
  char* argv[] = {program.data(), foreground.data(), config.data(), nullptr};
  const int spawned = posix_spawn(&pid_, kClamd, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // With the pid at -1, Running() gives false and the destructor sends no signal.
    pid_ = -1;
    throw std::runtime_error("clamd cannot be started");
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Pings(dir_ / "clamd.sock")) {
    int status = 0;
    // A return of the child's pid under WNOHANG means clamd has already exited, so waiting longer
    // is pointless.
    if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
      Kill();
      throw std::runtime_error("clamd did not start: " + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TestClamd::~TestClamd() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void TestClamd::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string TestClamd::Log() const {
  return ReadFile(dir_ / "clamd.log");
}

}  // namespace korvane::test
