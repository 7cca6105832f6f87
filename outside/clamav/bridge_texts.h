#pragma once
// The bridge's own texts: what the outside programs print and write in their
// reports beyond the words of the shell's command lines. The bridge links
// nothing of the shell, so its texts live here, in one place, never as
// literals scattered in the code.

#include <string>
#include <string_view>
#include <vector>

namespace outside::texts {

// Why a file was not scanned (after "not scanned: ").
inline std::string OverLimit(std::string_view limit) {
  if (limit == "MaxFileSize" || limit == "MaxScanSize") {
    return "too large (KORVANE_SCAN_MAX raises the limit)";
  }
  if (limit.empty()) return "too large (over one of the engine's limits)";
  return "over the engine's limit " + std::string(limit);
}
inline std::string EngineProblem(std::string_view answer) {
  return "engine error: " + std::string(answer);
}
inline constexpr const char* kNoAnswer = "the engine gave no answer for it";
inline constexpr const char* kFileUnreadable = "it cannot be read";
inline constexpr const char* kFolderUnreadable = "the folder cannot be read";
inline constexpr const char* kTooDeep = "too many folders deep to open";
inline constexpr const char* kNotListed = "it cannot be handed to the engine";
// Special files, and the files of /proc and /sys, whose size is not what they hold.
inline constexpr const char* kNotOnDisk = "not a regular file on disk";

// The lines the shell reads: a file's path with "  infected", then "  Found" and the
// signature with its identifier in brackets; "^C" for a run broken off.
inline std::string Infected(const std::string& shown) {
  return shown + "  infected";
}
inline constexpr const char* kFound = "  Found ";
inline constexpr const char* kBreak = "^C";
// Below a line that names a file by its alias (after "  Found" for an infected file):
// the file's real path, going on in further lines when it is longer than one.
inline constexpr const char* kRealName = "  Real name: ";
inline constexpr const char* kRealNameGoesOn = "  ...";

inline std::string NotScanned(const std::string& shown, const std::string& why) {
  return shown + "  not scanned: " + why;
}
inline std::string Counts(std::size_t listed, std::size_t clean, std::size_t infected,
                          std::size_t not_scanned) {
  return std::to_string(listed) + " listed: " + std::to_string(clean) + " clean, " +
         std::to_string(infected) + " infected, " + std::to_string(not_scanned) + " not scanned";
}
// Counts of outcomes that only some runs have, each after the ones before.
inline std::string LeftWhenStopped(std::size_t n) {
  return ", " + std::to_string(n) + " left when the scan stopped";
}
// Folders and files the list of what to leave out named (a folder once, not its files).
inline std::string Excluded(std::size_t n) {
  return ", " + std::to_string(n) + " excluded";
}
inline constexpr const char* kCountsEnd = ".";

// The list of what to leave out.
inline std::string LeavingOut(const std::string& list) {
  return "Leaving out what " + list + " lists.";
}
inline std::string LeaveOutRefused(const std::string& why) {
  return "The list of what to leave out is not used: " + why + "; nothing is left out.";
}
inline std::string LeavesNothingOut(std::size_t line, const std::string& text) {
  return "Line " + std::to_string(line) + " of the list leaves nothing out: " + text +
         " is neither a full path nor a name.";
}
inline std::string ExcludedNotLookedAt(std::size_t n) {
  return std::to_string(n) + " excluded by the list; not looked at.";
}

inline std::string IsALink(const std::string& target) {
  return target + " is a symbolic link; links below a drive's folder are not followed.";
}

inline std::string BadScanMax(std::string_view value) {
  return "KORVANE_SCAN_MAX=" + std::string(value) +
         " is no size; give megabytes, for example 500M.";
}

inline std::string DataFileUnusable(const std::string& name, const std::string& why) {
  return "The data file " + name + " cannot be used: " + why + ".";
}
inline std::string DataFileMissing(const std::string& name) {
  return "The data file " + name + " does not exist.";
}

inline std::string NoRecordNumber(std::string_view command, std::string_view text) {
  return std::string(command) + ": " + std::string(text) + " is not a record number (see --list).";
}
inline constexpr const char* kNoFile = "it is no file";
inline constexpr const char* kUnexpected = "an unexpected error";
inline constexpr const char* kRestoredMark = "  (restored)";

// The names that list and restore the quarantine: the bridge's own, and the one on
// PATH. Neither ever scans.
inline constexpr const char* kOwnName = "korvane-clamav";
inline constexpr const char* kQuarantineName = "korvane-quarantine";
inline std::string OwnUsage(std::string_view command) {
  return "usage: " + std::string(command) +
         " --list | --restore N | --version | --help\n"
         "--list shows the records of the quarantine that Clean Up uses, numbered, and\n"
         "--restore N puts file N back where it was. That quarantine is QUARANT beside\n"
         "KORVANE.CFG (the current folder's, else the first along PATH), or in the data\n"
         "folder $XDG_DATA_HOME/korvane when KORVANE.CFG is not yours or there is none;\n"
         "the first line says which. The bridge korvane-clamav, installed as SCAN.EXE,\n"
         "NETSCAN.EXE and CLEAN.EXE, is the shell's scanner and disinfector.";
}

inline std::string Failed(std::string_view what) {
  return "korvane-clamav: " + std::string(what);
}

// The scan and Clean Up.
inline constexpr const char* kScanTitle = "Korvane ClamAV bridge";
inline constexpr const char* kCleanTitle = "Korvane ClamAV bridge, Clean Up";
inline constexpr const char* kScanUsage =
    "Usage: SCAN drive:[\\path] [/SUB] [/A] [/E extensions] [/EXT file] [/REPORT file]";
inline constexpr const char* kCleanUsage =
    "Usage: CLEAN drive:[\\path] [virus] [/A] [/E extensions] [/EXT file] [/REPORT file]";
inline constexpr const char* kReportUnwritable = "The report file cannot be written.";
inline constexpr const char* kIgnored = "No meaning on Linux, ignored:";
inline constexpr const char* kNoDelete =
    "/D: nothing is deleted here; Clean Up moves files to quarantine.";
inline std::string NoAlias(const std::string& alias) {
  return alias + " is no name this bridge gave; nothing was done.";
}
inline std::string NoDrive(const std::string& drive) {
  return "Drive " + drive + " is not available.";
}
inline std::string DoesNotExist(const std::string& target) {
  return target + " does not exist.";
}
inline std::string Unreadable(const std::string& target, const std::string& why) {
  return target + " cannot be read: " + why + ".";
}
inline std::string Files(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " file" : " files");
}
inline std::string FoundSoFar(std::size_t n) {
  return Files(n) + " found so far";
}
// Before the walk: the count comes with the last line, as the scan goes on with the walk.
inline std::string Scanning(const std::string& target, bool subfolders) {
  return "Scanning " + target + (subfolders ? " and its subfolders" : "");
}
inline std::string LookingFor(const std::string& id, const std::string& target) {
  return "Looking for [" + id + "] in " + target;
}
inline std::string Moved(const std::string& shown, std::size_t number) {
  return shown + " moved to quarantine as number " + std::to_string(number);
}
inline std::string TakenEarlier(const std::string& shown, std::size_t number) {
  return shown + " is already in quarantine as number " + std::to_string(number);
}
inline std::string Stays(const std::string& shown, const std::string& id, const std::string& why) {
  return shown + " holds [" + id + "] but stays: " + why;
}
inline std::string NoneFound(const std::string& id) {
  return "No file holding [" + id + "] was found; nothing was changed.";
}
inline std::string MovedCount(std::size_t n, const std::string& folder) {
  return Files(n) + " moved to quarantine in " + folder;
}

// The engine.
inline constexpr const char* kNoClamscan = "clamscan was not found: install the clamav package.";
inline constexpr const char* kNoDatabase =
    "There is no signature database: run freshclam, or name a data file.";
inline std::string OldServerSignatures(const std::string& server, long days) {
  return "Warning: the signatures of clamd at " + server + " are " + std::to_string(days) +
         " days old; update them on the server.";
}
inline std::string OldDatabase(long days) {
  return "Warning: the signature database is " + std::to_string(days) + " days old; run freshclam.";
}
inline constexpr const char* kNoWorkFolder =
    "No folder for the engine's temporary files can be made.";
inline constexpr const char* kNoList = "The list of files for the engine cannot be written.";
inline constexpr const char* kLoading = "Loading the signatures . . .";
inline std::string Progress(std::size_t done, std::size_t total) {
  return std::to_string(done) + " of " + std::to_string(total) + " files scanned";
}
inline constexpr const char* kNotStarted = "ClamAV could not be started.";
inline constexpr const char* kEngineFailed = "ClamAV stopped with an error; nothing was scanned.";

// The engine line: "Engine: clamd ClamAV 1.4.6 at unix:/run/clamav/clamd.ctl; signatures
// 27490 of Sat Dec 12 09:32:02 2026".
inline constexpr const char* kClamd = "clamd";
inline constexpr const char* kClamscan = "clamscan";
inline std::string EngineName(const std::string& engine, const std::string& version) {
  return "Engine: " + engine + " ClamAV " + version;
}
inline std::string Signatures(const std::string& version, const std::string& date) {
  return "; signatures " + version + (date.empty() ? "" : " of " + date);
}
inline constexpr const char* kNoOfficialSignatures = "; signatures of no official release";
// Servers half-way through a signature update: each with its own.
inline std::string EngineAt(const std::string& engine) {
  return "Engine: " + engine + " at";
}
inline std::string ServerVersion(const std::string& server, const std::string& engine,
                                 const std::string& signatures) {
  return server + " (ClamAV " + engine + signatures + ")";
}
// A line of its own below the engine line: the window cuts a long line.
inline constexpr const char* kLimitsUnalerted =
    "Warning: without AlertExceedsMax yes, an archive over a server's limits passes as clean.";

// Why a file was not scanned by the servers.
inline std::string ServersTooLarge(std::string_view limit) {
  return "too large (" + std::string(limit) + ")";
}
inline constexpr const char* kNoEngineLeft = "no server is left and clamscan cannot scan";
inline std::string ScanStopped(const std::string& where, const std::string& why) {
  return "The scan stopped after " + where + ", with no server left. " + why;
}
// Clean Up asks every server: some found nothing, one could not scan the file.
inline std::string ServersDisagree(const std::string& why, const std::string& server,
                                   const std::vector<std::string>& clean) {
  std::string line = why + " at " + server + ";";
  for (std::size_t i = 0; i < clean.size(); ++i) line += (i ? ", " : " ") + clean[i];
  return line + " found nothing";
}
inline constexpr const char* kNoDescriptor = "no descriptor left";

// The quarantine: why a file stays where it is, or is not put back.
inline constexpr const char* kNoPlainFile = "it is no longer a plain file";
inline constexpr const char* kCannotRead = "it cannot be read";
inline std::string QuarantineFolder(const std::string& folder) {
  return "the quarantine folder " + folder;
}
inline std::string QuarantineUnusable(const std::string& folder) {
  return QuarantineFolder(folder) + " cannot be used";
}
// Before a run: the quarantine is refused, and the clause says why and what to do.
inline std::string QuarantineRefused(const std::string& why) {
  return "The quarantine is not used: " + why + ".";
}
inline constexpr const char* kNoFreeName = "the quarantine folder has no free name";
inline constexpr const char* kNoRecord = "its record cannot be written";
inline constexpr const char* kChangedWhileMoved = "it changed while it was being moved";
inline constexpr const char* kCannotMove = "it cannot be moved";
inline std::string NoSuchRecord(std::size_t n) {
  return "there is no record " + std::to_string(n);
}
inline std::string Damaged(std::size_t n) {
  return "record " + std::to_string(n) + " is damaged";
}
inline std::string Gone(std::size_t n) {
  return "file " + std::to_string(n) + " is no longer in quarantine";
}
inline std::string ChangedInQuarantine(std::size_t n) {
  return "file " + std::to_string(n) + " has changed in quarantine; it stays there";
}
inline std::string WayBackBlocked(const std::string& original) {
  return "the folder of " + original + " is gone or is a link; nothing was restored";
}
inline std::string ChangedWhileRestored(std::size_t n) {
  return "file " + std::to_string(n) + " changed while it was being moved; it stays";
}
inline std::string Occupied(const std::string& original) {
  return original + " exists; nothing was replaced";
}
inline std::string CannotWrite(const std::string& original) {
  return original + " cannot be written";
}

// korvane-clamav under its own name, and korvane-quarantine.
inline std::string EmptyQuarantine(const std::string& folder) {
  return "Nothing in quarantine in " + folder;
}
inline std::string ListedQuarantine(const std::string& folder) {
  return "The quarantine in " + folder + ":";
}
inline std::string Restored(const std::string& original, const std::string& folder) {
  return "Restored " + original + " from the quarantine in " + folder;
}

}  // namespace outside::texts
