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
  return ServersMayServe() && (!servers_asked_ || (clamd_ && clamd_->Taking()));
}

bool EngineChoice::ServersMayServe() const {
  return setup_.data_files.empty() && setup_.options.empty();
}

void EngineChoice::AskServers() {
  servers_asked_ = true;
  ClamdEngine::Calls calls;
  calls.say = say_;
  calls.settle = settle_;
  calls.stop = [] { return BrokenOff(); };
  calls.clean_up = clean_up_;
  calls.wanted = setup_.wanted;
  clamd_ = ClamdEngine::Start(std::move(calls), servers_failure_);
}

void EngineChoice::Add(std::size_t index, const std::string& path, int file) {
  if (ServersMayServe() && !servers_asked_) AskServers();
  if (clamd_ && clamd_->Taking()) {
    clamd_->Add(index, path, file);
  } else {
    clamscan_.Add(index, path, file);
  }
}

bool EngineChoice::CannotGoOn() const {
  return !servers_failure_.empty() ||
         (!clamscan_.failure().empty() && (!clamd_ || !clamd_->Taking()));
}

EngineChoice::End EngineChoice::Finish() {
  // A walk that found nothing to scan still names the engine that would have: the
  // servers need no signatures here, clamscan does.
  if (ServersMayServe() && !servers_asked_ && !BrokenOff()) {
    AskServers();
    if (!servers_failure_.empty()) {
      say_(servers_failure_);
      return End::kNothingScanned;
    }
  }
  if (clamd_) {
    for (auto& file : clamd_->Finish().unanswered) clamscan_.Add(file.index, file.path, -1);
  }
  // clamscan runs where no server served, or for what the servers left.
  if (BrokenOff() || (clamd_ && clamscan_.Empty())) return End::kWhole;
  const EngineEnd end = clamscan_.Finish();
  if (end.failure.empty()) return End::kWhole;
  // Without servers nothing could scan; after them, the scan stopped where they were
  // lost, and what they left is counted, not named line by line.
  if (!clamd_) {
    say_(end.failure);
    return End::kNothingScanned;
  }
  return End::kStopped;
}

bool EngineChoice::SignaturesOld() const {
  return clamscan_.signatures_old() || (clamd_ && clamd_->signatures_old());
}

int EngineChoice::TakeInfected(std::size_t index) {
  return clamd_ ? clamd_->TakeInfected(index) : -1;
}

}  // namespace outside
