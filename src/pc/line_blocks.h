#pragma once
// Output read 64 bytes at a time with the processor's vector instructions:
// where the line ends are in each block, and where anything is that the reader
// must stop for.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// Bit i of each stands for byte i of the block.
struct LineBlock {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t stop = 0;  // a stop byte, or the first byte of a stop pair
  int line_feeds = 0;      // set bits of `lf`
};

class LineBlocks {
 public:
  static constexpr std::size_t kStopBytes = 2;
  static constexpr std::size_t kStopPairs = 3;
  static constexpr std::size_t kBlockSize = 64;

  // The vectors Read uses: the widest the processor has, or one width.
  enum class Width { kWidest, k64, k32, k16 };

  LineBlocks(const std::array<char, kStopBytes>& stop_bytes,
             const std::array<std::array<char, 2>, kStopPairs>& stop_pairs,
             Width width = Width::kWidest);

  // Whether this processor has vectors of that width.
  static bool Has(Width width);
  static bool Available() { return Has(Width::k16); }
  // The `count` blocks from `at` on, into `blocks`. The byte after the last
  // block is read too, for the pairs.
  void Read(const char* at, std::size_t count, LineBlock* blocks) const;

 private:
  std::array<char, kStopBytes> stop_bytes_;
  std::array<std::array<char, 2>, kStopPairs> stop_pairs_;
  Width width_;
};

}  // namespace pc
