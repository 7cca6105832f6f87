#include "clamav/engine_choice.h"

#include "clamav/break_off.h"
#include "clamav/bridge_texts.h"

namespace outside {

EngineChoice::EngineChoice(EngineSetup setup, bool clean_up, Say say, Settle settle)
    : setup_(setup),
      clean_up_(clean_up),
      say_(say),
      settle_(settle),
      clamscan_(std::move(setup), std::move(say), std::move(settle)) {}

bool EngineChoice::WantsDescriptors() const {
  const bool servers_may_serve = setup_.data_files.empty() && setup_.options.empty();
  return servers_may_serve && (!servers_asked_ || (clamd_ && clamd_->Taking()));
}

void EngineChoice::Add(std::size_t index, const std::string& path, int file) {
  const bool servers_may_serve = setup_.data_files.empty() && setup_.options.empty();
  if (servers_may_serve && !servers_asked_) {
    servers_asked_ = true;
    ClamdEngine::Calls calls;
    calls.say = say_;
    calls.settle = settle_;
    calls.stop = [] { return BrokenOff(); };
    calls.keep_infected = clean_up_;
    clamd_ = ClamdEngine::Start(std::move(calls), servers_failure_);
  }
  if (clamd_ && clamd_->Taking()) {
    clamd_->Add(index, path, file);
  } else {
    clamscan_.Add(index, path, file);
  }
}

bool EngineChoice::Finish() {
  if (clamd_) {
    for (auto& file : clamd_->Finish().unanswered) clamscan_.Add(file.index, file.path, -1);
  }
  // clamscan runs where no server served, or for what the servers left.
  if (BrokenOff() || (clamd_ && clamscan_.Empty())) return true;
  const EngineEnd end = clamscan_.Finish();
  if (end.failure.empty()) return true;
  say_(end.failure);
  // Without servers nothing could scan; after them, the files they left are named.
  if (!clamd_) return false;
  for (const auto& file : end.unanswered) {
    settle_(file.index, {Verdict::kNotScanned, texts::kNoEngineLeft});
  }
  return true;
}

int EngineChoice::TakeInfected(std::size_t index) {
  return clamd_ ? clamd_->TakeInfected(index) : -1;
}

}  // namespace outside
