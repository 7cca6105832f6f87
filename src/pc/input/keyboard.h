#pragma once
// The BIOS keyboard: a buffer of key words (scan code high, character low) and the
// shift state. (Placeholder until the input model lands.)

#include <cstdint>
#include <deque>

namespace pc {

class Keyboard {
 public:
  void Push(std::uint16_t word) { buffer_.push_back(word); }
  bool HasKey() const { return !buffer_.empty(); }
  std::uint16_t Read() {
    const std::uint16_t w = buffer_.front();
    buffer_.pop_front();
    return w;
  }
  void Flush() { buffer_.clear(); }

 private:
  std::deque<std::uint16_t> buffer_;
};

}  // namespace pc
