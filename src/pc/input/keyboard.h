#pragma once
// The BIOS keyboard: the type-ahead buffer of key words and the shift-state byte.
// A key word is what the BIOS keyboard service returns: the scan code in the high
// byte, the character in the low byte; extended keys (F1, cursor keys, Alt
// combinations) have character 0. Hosts feed it; the programs read it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// Bits of the shift-state byte as the BIOS keeps it.
inline constexpr std::uint8_t kShiftRight = 0x01;
inline constexpr std::uint8_t kShiftLeft = 0x02;
inline constexpr std::uint8_t kShiftCtrl = 0x04;
inline constexpr std::uint8_t kShiftAlt = 0x08;
inline constexpr std::uint8_t kShiftScrollLock = 0x10;
inline constexpr std::uint8_t kShiftNumLock = 0x20;
inline constexpr std::uint8_t kShiftCapsLock = 0x40;
inline constexpr std::uint8_t kShiftInsert = 0x80;
// Both Shift keys, Ctrl and Alt held together: the update utility's break chord.
inline constexpr std::uint8_t kBreakChord = kShiftRight | kShiftLeft | kShiftCtrl | kShiftAlt;

// A key word's two bytes. The enhanced keyboard's grey keys carry E0 where the
// others carry 0; both are extended keys, whose character is then 0.
struct KeyWordParts {
  std::uint8_t ch;  // 0 for an extended key
  std::uint8_t scan;
};
constexpr KeyWordParts SplitKeyWord(std::uint16_t word) {
  const auto ch = static_cast<std::uint8_t>(word & 0xFF);
  const auto scan = static_cast<std::uint8_t>(word >> 8);
  const bool extended = ch == 0 || (ch == 0xE0 && scan != 0);
  return {extended ? std::uint8_t{0} : ch, scan};
}

class Keyboard {
 public:
  // The BIOS buffer holds 15 key words; a key typed into a full buffer is lost.
  static constexpr std::size_t kCapacity = 15;

  // Program side.
  bool HasKey() const { return count_ > 0; }
  // The next key word without taking it; 0 when the buffer is empty.
  std::uint16_t Peek() const { return count_ > 0 ? ring_[head_] : 0; }
  // Takes the next key word; 0 when the buffer is empty (the program checks HasKey
  // or waits through the machine first).
  std::uint16_t Read();
  // Empties the type-ahead buffer (DOS keyboard flush).
  void Flush() { head_ = count_ = 0; }
  std::uint8_t ShiftState() const { return shift_state_; }

  // Host side. Push returns false when the buffer was full and the key was lost.
  bool Push(std::uint16_t word);
  void SetShiftState(std::uint8_t state) { shift_state_ = state; }

 private:
  std::array<std::uint16_t, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::uint8_t shift_state_ = 0;
};

}  // namespace pc
