#include "pc/dos/line_ends.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace pc {

std::size_t NextLoneLineFeed(std::string_view bytes, std::size_t from, bool after_cr) {
  std::size_t at = from;
  if (at == 0) {
    if (bytes.empty()) return std::string_view::npos;
    if (bytes[0] == '\n' && !after_cr) return 0;
    at = 1;
  }
  // Sixteen bytes at a time, each beside the byte before it: output whose lines
  // all end in CR LF passes without a stop at each line.
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Lanes = std::int8_t __attribute__((vector_size(16)));
    for (; at + 16 <= bytes.size(); at += 16) {
      Bytes here;
      Bytes before;
      std::memcpy(&here, bytes.data() + at, sizeof here);
      std::memcpy(&before, bytes.data() + at - 1, sizeof before);
      const Lanes lone = (here == '\n') & (before != '\r');
      std::uint64_t low;
      std::uint64_t high;
      std::memcpy(&low, &lone, sizeof low);
      std::memcpy(&high, reinterpret_cast<const char*>(&lone) + sizeof low, sizeof high);
      if (low != 0) return at + std::countr_zero(low) / 8;
      if (high != 0) return at + 8 + std::countr_zero(high) / 8;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (bytes[at] == '\n' && bytes[at - 1] != '\r') return at;
  }
  return std::string_view::npos;
}

}  // namespace pc
