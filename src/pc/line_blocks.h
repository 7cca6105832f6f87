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

  // `widest`: the widest vectors the processor has; otherwise the narrower ones
  // every processor Read runs on has.
  LineBlocks(const std::array<char, kStopBytes>& stop_bytes,
             const std::array<std::array<char, 2>, kStopPairs>& stop_pairs, bool widest = true);

  // Whether this processor has the vectors Read needs.
  static bool Available();
  // The `count` blocks from `at` on, into `blocks`. The byte after the last
  // block is read too, for the pairs.
  void Read(const char* at, std::size_t count, LineBlock* blocks) const;

 private:
  std::array<char, kStopBytes> stop_bytes_;
  std::array<std::array<char, 2>, kStopPairs> stop_pairs_;
  bool widest_;
};

}  // namespace pc
