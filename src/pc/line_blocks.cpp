#include "pc/line_blocks.h"

#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace pc {
namespace {

using StopBytes = std::array<char, LineBlocks::kStopBytes>;
using StopPairs = std::array<std::array<char, 2>, LineBlocks::kStopPairs>;

#if defined(__SSE2__)
class Sse2Reader {
 public:
  Sse2Reader(const StopBytes& bytes, const StopPairs& pairs) {
    for (std::size_t i = 0; i < LineBlocks::kStopBytes; ++i) bytes_[i] = _mm_set1_epi8(bytes[i]);
    for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
      firsts_[i] = _mm_set1_epi8(pairs[i][0]);
      seconds_[i] = _mm_set1_epi8(pairs[i][1]);
    }
  }

  LineBlock Read(const char* block) const {
    LineBlock bits;
    for (int part = 0; part < 4; ++part) {
      const char* at = block + 16 * part;
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(here, bytes_[0]), _mm_cmpeq_epi8(here, bytes_[1]));
      for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
        stop = _mm_or_si128(stop, _mm_and_si128(_mm_cmpeq_epi8(here, firsts_[i]),
                                                _mm_cmpeq_epi8(next, seconds_[i])));
      }
      const int shift = 16 * part;
      bits.cr |= Bits(_mm_cmpeq_epi8(here, cr_)) << shift;
      bits.lf |= Bits(_mm_cmpeq_epi8(here, lf_)) << shift;
      bits.stop |= Bits(stop) << shift;
    }
    bits.line_feeds = std::popcount(bits.lf);
    return bits;
  }

 private:
  static std::uint64_t Bits(__m128i lanes) {
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))};
  }

  __m128i cr_ = _mm_set1_epi8('\r');
  __m128i lf_ = _mm_set1_epi8('\n');
  __m128i bytes_[LineBlocks::kStopBytes];
  __m128i firsts_[LineBlocks::kStopPairs];
  __m128i seconds_[LineBlocks::kStopPairs];
};

// The same, thirty-two bytes at a time.
class Avx2Reader {
 public:
  __attribute__((target("avx2"))) Avx2Reader(const StopBytes& bytes, const StopPairs& pairs) {
    cr_ = _mm256_set1_epi8('\r');
    lf_ = _mm256_set1_epi8('\n');
    for (std::size_t i = 0; i < LineBlocks::kStopBytes; ++i) bytes_[i] = _mm256_set1_epi8(bytes[i]);
    for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
      firsts_[i] = _mm256_set1_epi8(pairs[i][0]);
      seconds_[i] = _mm256_set1_epi8(pairs[i][1]);
    }
  }

  __attribute__((target("avx2,popcnt"))) LineBlock Read(const char* block) const {
    LineBlock bits;
    for (int part = 0; part < 2; ++part) {
      const char* at = block + 32 * part;
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
      __m256i stop =
          _mm256_or_si256(_mm256_cmpeq_epi8(here, bytes_[0]), _mm256_cmpeq_epi8(here, bytes_[1]));
      for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
        stop = _mm256_or_si256(stop, _mm256_and_si256(_mm256_cmpeq_epi8(here, firsts_[i]),
                                                      _mm256_cmpeq_epi8(next, seconds_[i])));
      }
      const int shift = 32 * part;
      bits.cr |= Bits(_mm256_cmpeq_epi8(here, cr_)) << shift;
      bits.lf |= Bits(_mm256_cmpeq_epi8(here, lf_)) << shift;
      bits.stop |= Bits(stop) << shift;
    }
    bits.line_feeds = __builtin_popcountll(bits.lf);
    return bits;
  }

 private:
  __attribute__((target("avx2"))) static std::uint64_t Bits(__m256i lanes) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes))};
  }

  __m256i cr_;
  __m256i lf_;
  __m256i bytes_[LineBlocks::kStopBytes];
  __m256i firsts_[LineBlocks::kStopPairs];
  __m256i seconds_[LineBlocks::kStopPairs];
};

__attribute__((target("avx2,popcnt"))) void ReadAvx2(const char* at, std::size_t count,
                                                     LineBlock* blocks, const StopBytes& bytes,
                                                     const StopPairs& pairs) {
  const Avx2Reader reader(bytes, pairs);
  for (std::size_t i = 0; i < count; ++i) blocks[i] = reader.Read(at + LineBlocks::kBlockSize * i);
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return avx2;
}
#endif

}  // namespace

LineBlocks::LineBlocks(const StopBytes& stop_bytes, const StopPairs& stop_pairs, bool widest)
    : stop_bytes_(stop_bytes), stop_pairs_(stop_pairs), widest_(widest) {}

bool LineBlocks::Available() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

void LineBlocks::Read(const char* at, std::size_t count, LineBlock* blocks) const {
#if defined(__SSE2__)
  if (widest_ && HasAvx2()) {
    ReadAvx2(at, count, blocks, stop_bytes_, stop_pairs_);
    return;
  }
  const Sse2Reader reader(stop_bytes_, stop_pairs_);
  for (std::size_t i = 0; i < count; ++i) blocks[i] = reader.Read(at + kBlockSize * i);
#else
  (void)at;
  (void)count;
  (void)blocks;
#endif
}

}  // namespace pc
