#include "pc/dos/program_session.h"

#include <dirent.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pc {
namespace {

std::string ReadProcFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The session of a live process from /proc/PID/stat: the sixth field, counted
// after the command name in parentheses (which may itself hold blanks and
// parentheses); -1 for a process that has ended and waits to be reaped.
pid_t LiveSessionOf(const std::string& stat) {
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  long parent = 0, group = 0, session = -1;
  fields >> state >> parent >> group >> session;
  if (!fields || state == "Z" || state == "X") return -1;
  return static_cast<pid_t>(session);
}

}  // namespace

std::vector<pid_t> SessionMembers(pid_t session) {
  std::vector<pid_t> members;
  DIR* proc = opendir("/proc");
  if (!proc) return members;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string stat = ReadProcFile("/proc/" + std::string(entry->d_name) + "/stat");
    if (!stat.empty() && LiveSessionOf(stat) == session) members.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return members;
}

int SignalSession(pid_t session, int signo) {
  int count = 0;
  for (const pid_t pid : SessionMembers(session)) {
    if (kill(pid, signo) == 0) ++count;
  }
  return count;
}

bool StatusCatchesSignal(std::string_view status, int signo) {
  constexpr std::string_view kKey = "SigCgt:";
  const auto at = status.find(kKey);
  if (at == std::string_view::npos || signo < 1 || signo > 64) return false;
  const std::string mask(status.substr(at + kKey.size(), 40));
  const std::uint64_t bits = std::strtoull(mask.c_str(), nullptr, 16);
  return (bits >> (signo - 1)) & 1U;
}

bool ProcessCatchesSignal(pid_t pid, int signo) {
  return StatusCatchesSignal(ReadProcFile("/proc/" + std::to_string(pid) + "/status"), signo);
}

}  // namespace pc
