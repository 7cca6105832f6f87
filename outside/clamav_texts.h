/*
 * Builds every message the ClamAV bridge prints, so the wording stays in one place; the functions
 * only join their arguments into fixed phrases and keep no state.
 */
#pragma once
// The ClamAV bridge's words to its user, together in one place.

#include <string>
#include <string_view>

namespace outside::texts {

// Why a file was not scanned (after "not scanned: ").
inline std::string OverLimit(std::string_view limit) {
  // Only these two limits are ones the user can raise through KORVANE_SCAN_MAX; any other limit
  // name is shown as the engine gave it.
  if (limit == "MaxFileSize" || limit == "MaxScanSize") {
    return "too large (KORVANE_SCAN_MAX raises the limit)";
  }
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

// The clamd servers.
inline std::string ServerSilent(const std::string& server, const std::string& why) {
  return "clamd at " + server + " does not answer (" + why + "); left out.";
}
inline std::string ServerLeftOut(const std::string& server, const std::string& why,
                                 std::size_t unanswered, bool others) {
  std::string line = "clamd at " + server + " is left out: " + why;
  // With no unanswered files the line just ends; otherwise it says where those files go, for
  // example 2 files and no other servers give "clamd at S is left out: why; its 2 files go to
  // clamscan."
  if (unanswered == 0) return line + ".";
  return line + "; its " + std::to_string(unanswered) +
         (unanswered == 1 ? " file goes" : " files go") +
         (others ? " to the other servers." : " to clamscan.");
}
inline std::string ServersTooLarge(std::string_view limit) {
  return "too large (" + std::string(limit) + ")";
}
inline std::string StreamCut(const std::string& why) {
  return "over the server's stream limit: " + why;
}
inline constexpr const char* kServersLimit = "over the servers' size limit";
inline constexpr const char* kNoEngineLeft = "no server is left and clamscan cannot scan";
// The leading space here and the leading "; " below show that these two texts follow other text
// rather than standing alone.
inline constexpr const char* kServersDiffer = " (the servers' versions differ)";
inline constexpr const char* kNoOfficialSignatures = "; signatures of no official release";

inline std::string NotScanned(const std::string& shown, const std::string& why) {
  // Two spaces part the shown name from the reason, as in "C:\GAME.EXE  not scanned: it cannot be
  // read".
  return shown + "  not scanned: " + why;
}
inline std::string Counts(std::size_t listed, std::size_t clean, std::size_t infected,
                          std::size_t not_scanned) {
  // Counts(5, 3, 1, 1) gives "5 listed: 3 clean, 1 infected, 1 not scanned."; the last three are
  // not checked to add up to the first.
  return std::to_string(listed) + " listed: " + std::to_string(clean) + " clean, " +
         std::to_string(infected) + " infected, " + std::to_string(not_scanned) + " not scanned.";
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

inline std::string NoRecordNumber(std::string_view text) {
  return "korvane-clamav: " + std::string(text) + " is not a record number (see --list).";
}
// The two leading spaces set the mark apart from the text it follows.
inline constexpr const char* kRestoredMark = "  (restored)";

inline constexpr const char* kOwnUsage =
    "usage: korvane-clamav --list | --restore N | --version | --help\n"
    "Installed as SCAN.EXE, NETSCAN.EXE and CLEAN.EXE it is the shell's scanner and\n"
    "disinfector; --list shows the quarantine beside KORVANE.CFG, --restore N puts\n"
    "file N back where it was.";

// Prefixes the program's name, as NoRecordNumber does.
inline std::string Failed(std::string_view what) {
  return "korvane-clamav: " + std::string(what);
}

}  // namespace outside::texts
