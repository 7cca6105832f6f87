#include "clamav/results.h"

#include "clamav/bridge_texts.h"
#include "clamav/clamd/clamd_session.h"

namespace outside {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

FileResult ResultOfAnswer(std::string_view answer) {
  if (answer == "OK" || answer == "Empty file") return {Verdict::kClean, {}};
  static constexpr std::string_view kFound = " FOUND";
  if (EndsWith(answer, kFound)) {
    const std::string_view signature = answer.substr(0, answer.size() - kFound.size());
    if (const auto limit = ExceededLimit(signature)) {
      return {Verdict::kNotScanned, texts::OverLimit(*limit)};
    }
    return {Verdict::kInfected, std::string(signature)};
  }
  static constexpr std::string_view kError = " ERROR";
  if (EndsWith(answer, kError)) answer.remove_suffix(kError.size());
  return {Verdict::kNotScanned, texts::EngineProblem(answer)};
}

ResultsInOrder::ResultsInOrder(std::size_t count, FileResult unanswered, Out out)
    : results_(count), has_(count), unanswered_(std::move(unanswered)), out_(std::move(out)) {}

void ResultsInOrder::Answer(std::size_t index, FileResult result) {
  if (index < next_ || index >= results_.size()) return;
  if (!has_[index]) {
    has_[index] = true;
    ++answered_;
    results_[index] = std::move(result);
  } else if (result.verdict > results_[index].verdict) {
    results_[index] = std::move(result);
  }
}

void ResultsInOrder::SettledBefore(std::size_t index) {
  for (; next_ < index && next_ < results_.size(); ++next_) {
    out_(next_, has_[next_] ? results_[next_] : unanswered_);
  }
}

}  // namespace outside
