// korvane-clean: the reference disinfector the demo installs as CLEAN.EXE. It
// "cleans" the standard antivirus test string by moving each file that holds it
// into the quarantine folder QUARANT beside the configuration file. It never
// deletes anything.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/config_folder.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/report.h"
#include "common/safe_name.h"
#include "common/tail.h"
#include "common/test_string.h"

namespace outside {
namespace {

constexpr const char* kQuarantineName = "QUARANT";

bool CopyFile(const std::string& from, int folder, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return false;
  const int out = openat(folder, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[8192];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || write(out, buffer, static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  ok = fsync(out) == 0 && ok;
  close(in);
  ok = close(out) == 0 && ok;
  if (!ok) unlinkat(folder, to.c_str(), 0);
  return ok;
}

// The quarantine folder, opened so that nothing put in place of it later is
// followed: created (mode 0700) when it is not there; -1 when it is anything but
// a folder of its own, a symbolic link included.
int OpenQuarantine(const std::string& quarantine) {
  if (mkdir(quarantine.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  return open(quarantine.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Moves `file` into the quarantine folder under its own name, or with ".1", ".2",
// ... added when that name is taken; nothing there is ever replaced. Returns the
// name it got there, or empty when the file could not be moved (it is then left
// where it was).
std::string MoveToQuarantine(const std::string& file, int quarantine) {
  const std::string name = file.substr(file.rfind('/') + 1);
  for (int n = 0; n < 1000; ++n) {
    const std::string target = name + (n == 0 ? "" : "." + std::to_string(n));
    if (renameat2(AT_FDCWD, file.c_str(), quarantine, target.c_str(), RENAME_NOREPLACE) == 0) {
      return target;
    }
    if (errno == EINVAL) {
      // A file system without that kind of rename: a second link, then the first goes.
      if (linkat(AT_FDCWD, file.c_str(), quarantine, target.c_str(), 0) == 0) {
        if (unlink(file.c_str()) == 0) return target;
        unlinkat(quarantine, target.c_str(), 0);
        return {};
      }
    }
    if (errno == EEXIST) continue;
    if (errno != EXDEV && errno != EPERM) return {};
    // Another file system: a copy that is complete before the original goes.
    if (CopyFile(file, quarantine, target)) {
      if (unlink(file.c_str()) == 0) return target;
      unlinkat(quarantine, target.c_str(), 0);
      return {};
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int Clean(const CommandTail& tail) {
  if (tail.target.empty() || tail.virus_id.empty()) {
    Report::Say("Usage: CLEAN drive:[\\path] [virus] [/A] [/E extensions] [/REPORT file]");
    return 1;
  }
  const DriveMap drives = DriveMap::FromEnvironment();
  std::string report_path;
  if (const auto name = tail.Value("REPORT")) report_path = drives.ToHost(*name).value_or("");
  Report report(report_path);
  Report::Say("Korvane reference disinfector");
  if (report.Failed()) Report::Say("The report file cannot be written.");
  report.Note("Korvane reference disinfector report");

  if (Upper(tail.virus_id) != kTestStringId) {
    report.Line(tail.virus_id + " is not known to this disinfector; nothing was changed.");
    return 1;
  }
  auto host = drives.ToHost(tail.target);
  if (!host) {
    report.Line("Drive " + tail.target.substr(0, 2) + " is not available.");
    return 1;
  }
  // A name the scanner printed as an alias, unless a file bears that very name.
  struct stat named {};
  if (lstat(host->c_str(), &named) != 0) {
    if (auto file = ResolveAlias(drives, tail.target)) host = std::move(file);
  }
  FileChoice choice;
  choice.subfolders = true;
  choice.all_files = tail.Has("A");
  if (tail.Has("E")) choice.extra_extensions = tail.switches.at("E");
  const auto files = FilesToCheck(*host, choice);
  if (!files) {
    report.Line(tail.target + " does not exist.");
    return 1;
  }
  report.Line("Looking for " + tail.virus_id + " in " + PrintableDosPath(drives, *host));

  const std::string config = ConfigFolder();
  const std::string quarantine = config + "/" + MatchName(config, kQuarantineName);
  int moved = 0, failed = 0;
  int quarantine_folder = -1;
  for (const auto& file : *files) {
    const std::string dos = PrintableDosPath(drives, file);
    if (file.compare(0, quarantine.size() + 1, quarantine + "/") == 0) {
      if (files->size() == 1) report.Line(dos + " is already in quarantine.");
      continue;
    }
    // The file is looked at again, whatever the scanner said, and it must still be
    // the file looked at when it is moved.
    struct stat before {};
    const bool there = lstat(file.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    const auto head = there ? ReadHead(file, 128) : std::nullopt;
    if (!head || !HoldsTestString(*head)) {
      if (files->size() == 1) report.Line(dos + " does not hold " + tail.virus_id + ".");
      continue;
    }
    if (quarantine_folder < 0) quarantine_folder = OpenQuarantine(quarantine);
    if (quarantine_folder < 0) {
      report.Line("The quarantine folder " + PrintableDosPath(drives, quarantine) +
                  " is not a folder of its own (a link?); " + dos + " was not moved.");
      ++failed;
      continue;
    }
    struct stat now {};
    const bool same = lstat(file.c_str(), &now) == 0 && now.st_dev == before.st_dev &&
                      now.st_ino == before.st_ino && now.st_size == before.st_size &&
                      now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                      now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    const std::string name = same ? MoveToQuarantine(file, quarantine_folder) : std::string();
    const std::string to = quarantine + "/" + name;
    if (name.empty()) {
      ++failed;
      report.Line(dos + " holds " + tail.virus_id + " but cannot be moved.");
      continue;
    }
    ++moved;
    report.Line(dos + " moved to " + PrintableDosPath(drives, to));
  }
  if (quarantine_folder >= 0) close(quarantine_folder);
  if (moved == 0 && failed == 0) {
    report.Line("No file holding " + tail.virus_id + " was found; nothing was changed.");
  } else {
    report.Line(std::to_string(moved) + (moved == 1 ? " file" : " files") +
                " moved to quarantine.");
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) {
  return outside::Clean(outside::ParseCommandTail(std::vector<std::string>(argv + 1, argv + argc)));
}
