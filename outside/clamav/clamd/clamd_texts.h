#pragma once
// The clamd client's own texts: why a server is left out or a file was not scanned
// by it. They belong to the client, so that it stands on its own below the bridge.

#include <string>
#include <string_view>

namespace outside::clamd_texts {

// A server named that does not answer, and one lost during a run.
inline std::string ServerSilent(const std::string& server, const std::string& why) {
  return "clamd at " + server + " does not answer (" + why + "); left out.";
}
inline std::string ServerLeftOut(const std::string& server, const std::string& why,
                                 std::size_t unanswered, bool others) {
  std::string line = "clamd at " + server + " is left out: " + why;
  if (unanswered == 0) return line + ".";
  return line + "; its " + std::to_string(unanswered) +
         (unanswered == 1 ? " file goes" : " files go") +
         (others ? " to the other servers." : " to clamscan.");
}
// Why a server is left out.
inline constexpr const char* kNoServerAnswer = "an answer to a file it was not (wholly) sent";
inline constexpr const char* kNoAnswerInTime = "no answer in time";
inline constexpr const char* kNoSocket = "no socket";
inline constexpr const char* kRefused = "refused";
inline constexpr const char* kSocketPathTooLong = "the socket's path is too long";
inline std::string UnknownHost(const std::string& why) {
  return "unknown host: " + why;
}
inline constexpr const char* kConnectionLost = "connection lost";
inline constexpr const char* kConnectionClosed = "the connection was closed";
inline constexpr const char* kAnswerTooLong = "an answer too long";
inline std::string NoAnswer(std::string_view text) {
  return "an answer that is no answer to a file: " + std::string(text);
}
inline constexpr const char* kNotClamd = "it answers, but not as clamd does";
inline constexpr const char* kStreamLimit = "over the server's stream limit";
// A file the server stopped at a limit it names, or at one it does not.
inline std::string OverServersLimit(std::string_view limit) {
  return limit.empty() ? "over one of the server's limits"
                       : "over the server's " + std::string(limit);
}
inline constexpr const char* kServersLimit = "over the servers' size limit";
inline constexpr const char* kCannotRead = "it cannot be read";
// Why a file has no answer: it ended a connection, or stopped a server, twice (once
// alone); its server was left out before it answered (Clean Up asks every server).
inline constexpr const char* kEndedWhileScanning = "the engine ended while scanning it";
inline constexpr const char* kNoAnswerForIt = "the engine gave no answer for it in time";
inline std::string LeftOutFirst(const std::string& why) {
  return "left out before it answered (" + why + ")";
}

}  // namespace outside::clamd_texts
