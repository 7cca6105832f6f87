#include "update/text_lines.h"

#include "base/text/text_ops.h"

namespace korvane::update {

bool TextLineReader::Fill() {
  if (pos_ < size_) return true;
  if (ended_) return false;
  size_ = file_.BlockReadSome(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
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
    if (line.size() <= text::kMaxText) line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > text::kMaxText) line.resize(text::kMaxText);
  return line;
}

}  // namespace korvane::update
