/*
 * Reads text through a 4096-byte buffer that Fill refills only within the byte count fixed at
 * construction. AtEnd and ReadLine both treat Ctrl-Z as the end by setting `ended_` and emptying
 * the buffer.
 */
#include "update/text_lines.h"

#include <algorithm>

#include "base/text/text_ops.h"
#include "pc/end_signals.h"
#include "pc/runtime.h"

namespace korvane::update {

// Clamping the position means a reader made past the end starts with nothing left.
TextLineReader::TextLineReader(text::DosFile& file, std::function<void()> between_blocks)
    : file_(file),
      left_(file.FileSize() - std::min(file.FilePos(), file.FileSize())),
      between_blocks_(std::move(between_blocks)) {}

bool TextLineReader::Fill() {
  if (pos_ < size_) return true;
  if (ended_) return false;
  // A long text is no reason to outlast a request to end or the break chord.
  if (pc::EndSignalArrived()) throw pc::CloseRequest{};
  // 1 MiB / 4096 = 256 refills between calls.
  constexpr std::uint32_t kBlocksBetween = (1 << 20) / sizeof buffer_;
  if (between_blocks_ && ++blocks_ % kBlocksBetween == 0) between_blocks_();
  const auto want = std::min(left_, static_cast<std::uint32_t>(buffer_.size()));
  size_ = want == 0 ? 0 : file_.BlockReadSome(buffer_.data(), want);
  left_ -= size_;
  pos_ = 0;
  if (size_ == 0) ended_ = true;
  return size_ > 0;
}

bool TextLineReader::AtEnd() {
  if (!Fill()) return true;
  if (buffer_[pos_] == '\x1A') {
    ended_ = true;
    size_ = pos_ = 0;
    return true;
  }
  return false;
}

std::optional<std::string> TextLineReader::ReadLine() {
  if (AtEnd()) return std::nullopt;
  std::string line;
  while (Fill()) {
    const char c = buffer_[pos_];
    if (c == '\x1A') {
      ended_ = true;
      size_ = pos_ = 0;
      break;
    }
    ++pos_;
    if (c == '\n') break;
    // Characters past kMaxText + 1 are consumed up to the LF but not kept; the cut below brings
    // the line back to kMaxText.
    if (line.size() <= text::kMaxText) line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > text::kMaxText) line.resize(text::kMaxText);
  return line;
}

}  // namespace korvane::update
