/*
 * Maps one engine answer line to a verdict: clean for "OK" or "Empty file", infected with the text
 * before " FOUND", and otherwise not scanned with the engine's problem, minus any trailing "
 * ERROR".
 */
#include "clamav/results.h"

#include "clamav/bridge_texts.h"
#include "clamav/clamd/clamd_session.h"

namespace outside {
namespace {

// The text must be strictly longer than the ending, so a bare " FOUND" with nothing before it is
// not a match.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

FileResult ResultOfAnswer(std::string_view answer) {
  if (answer == "OK" || answer == "Empty file") return {Verdict::kClean, {}};
  static constexpr std::string_view kFound = " FOUND";
  if (EndsWith(answer, kFound)) {
    const std::string_view signature = answer.substr(0, answer.size() - kFound.size());
    // A signature that ExceededLimit recognises is reported as not scanned, never as infected or
    // clean.
    if (const auto limit = ExceededLimit(signature)) {
      return {Verdict::kNotScanned, texts::OverLimit(*limit)};
    }
    return {Verdict::kInfected, std::string(signature)};
  }
  static constexpr std::string_view kError = " ERROR";
  if (EndsWith(answer, kError)) answer.remove_suffix(kError.size());
  return {Verdict::kNotScanned, texts::EngineProblem(answer)};
}

}  // namespace outside
