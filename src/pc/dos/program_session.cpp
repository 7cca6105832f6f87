#include "pc/dos/program_session.h"

#include <dirent.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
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

struct ProcessLinks {
  pid_t parent = -1;
  pid_t session = -1;
  bool live = false;  // not ended and waiting to be reaped
};

// The parent and the session of a process from /proc/PID/stat: the fourth and
// sixth fields, counted after the command name in parentheses (which may itself
// hold blanks and parentheses).
std::optional<ProcessLinks> LinksOf(const std::string& stat) {
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  long parent = 0, group = 0, session = -1;
  fields >> state >> parent >> group >> session;
  if (!fields) return std::nullopt;
  return ProcessLinks{static_cast<pid_t>(parent), static_cast<pid_t>(session),
                      state != "Z" && state != "X"};
}

// Every process for which `wanted` holds.
template <typename Wanted>
std::vector<pid_t> Processes(Wanted wanted) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const auto links = LinksOf(ReadProcFile("/proc/" + std::string(entry->d_name) + "/stat"));
    if (links && wanted(*links)) found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

}  // namespace

std::vector<pid_t> SessionMembers(pid_t session) {
  return Processes([session](const ProcessLinks& p) { return p.live && p.session == session; });
}

std::vector<pid_t> ChildrenOf(pid_t parent, bool ended_too) {
  return Processes(
      [=](const ProcessLinks& p) { return (p.live || ended_too) && p.parent == parent; });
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
