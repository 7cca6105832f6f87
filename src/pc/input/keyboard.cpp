/*
 * Keeps the type-ahead buffer as a ring: head_ is the oldest word, and Push writes count_ slots
 * past it.
 */
#include "pc/input/keyboard.h"

namespace pc {

std::uint16_t Keyboard::Read() {
  if (count_ == 0) return 0;
  const std::uint16_t word = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return word;
}

bool Keyboard::Push(std::uint16_t word) {
  if (count_ == kCapacity) return false;
  ring_[(head_ + count_) % kCapacity] = word;
  ++count_;
  return true;
}

}  // namespace pc
