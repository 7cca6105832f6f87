// korvane-clean: the reference disinfector the demo installs as CLEAN.EXE. It
// "cleans" the standard antivirus test string by moving each file that holds it
// into the quarantine folder QUARANT beside the configuration file (in the user's
// data folder when that file is shared). It never deletes anything.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/config_folder.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/report.h"
#include "common/safe_name.h"
#include "common/tail.h"
#include "common/test_string.h"
#include "common/trusted_file.h"

namespace outside {
namespace {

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
  // The copy and its name are on the disk before the original goes.
  ok = fsync(out) == 0 && fsync(folder) == 0 && ok;
  close(in);
  ok = close(out) == 0 && ok;
  if (!ok) unlinkat(folder, to.c_str(), 0);
  return ok;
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
  const std::string quarantine = QuarantineFolder();
  // The quarantine is told apart by device and inode: a link may lead to it.
  struct stat quarantine_info {};
  const bool quarantine_there =
      !quarantine.empty() && lstat(quarantine.c_str(), &quarantine_info) == 0;
  choice.leave_out = [&](const struct stat& folder) {
    return quarantine_there && folder.st_dev == quarantine_info.st_dev &&
           folder.st_ino == quarantine_info.st_ino;
  };
  const auto files = FilesToCheck(*host, choice);
  if (!files) {
    report.Line(tail.target + " does not exist.");
    return 1;
  }
  struct stat holder {};
  if (files->empty() && S_ISREG(named.st_mode) &&
      stat((host->substr(0, host->rfind('/') + 1) + ".").c_str(), &holder) == 0 &&
      choice.leave_out(holder)) {
    report.Line(PrintableDosPath(drives, *host) + " is already in quarantine.");
    return 0;
  }
  report.Line("Looking for " + tail.virus_id + " in " + PrintableDosPath(drives, *host));

  int moved = 0, failed = 0;
  std::optional<Trusted> quarantine_folder;
  for (const auto& file : *files) {
    const std::string dos = PrintableDosPath(drives, file);
    // The file is looked at again, whatever the scanner said, and it must still be
    // the file looked at when it is moved.
    struct stat before {};
    const bool there = lstat(file.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    const auto head = there ? ReadHead(file, 128) : std::nullopt;
    if (!head || !HoldsTestString(*head)) {
      if (files->size() == 1) report.Line(dos + " does not hold " + tail.virus_id + ".");
      continue;
    }
    // Only a folder of the user's own that no one else can write in.
    if (!quarantine_folder && !quarantine.empty()) {
      quarantine_folder = OpenTrustedFolder(quarantine, true);
    }
    if (!quarantine_folder || !quarantine_folder->fd.valid()) {
      const std::string why =
          quarantine_folder
              ? DistrustText("the quarantine folder " + PrintableDosPath(drives, quarantine),
                             *quarantine_folder, true)
              : kNoDataFolder;
      report.Line(dos + " was not moved: " + why + ".");
      ++failed;
      continue;
    }
    struct stat now {};
    const bool same = lstat(file.c_str(), &now) == 0 && now.st_dev == before.st_dev &&
                      now.st_ino == before.st_ino && now.st_size == before.st_size &&
                      now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                      now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    const std::string name =
        same ? MoveToQuarantine(file, quarantine_folder->fd.get()) : std::string();
    const std::string to = quarantine + "/" + name;
    if (name.empty()) {
      ++failed;
      report.Line(dos + " holds " + tail.virus_id + " but cannot be moved.");
      continue;
    }
    ++moved;
    report.Line(dos + " moved to " + PrintableDosPath(drives, to));
  }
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
