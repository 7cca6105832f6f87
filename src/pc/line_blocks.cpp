/*
 * Classifies 64-byte blocks of text into bit masks, one bit per byte position, for carriage
 * returns, line feeds and stop positions, and also counts the line feeds. A stop bit marks a byte
 * equal to bytes_[0] or bytes_[1], or the first byte of a matching stop pair. The constructor
 * chooses a vector width, and Read runs the matching reader over consecutive blocks kBlockSize
 * apart. The AVX2 and AVX-512 paths are compiled through target attributes and chosen only when
 * the CPU reports support at run time.
 */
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
  // Each stop byte and each pair byte is broadcast into all 16 lanes, so one compare tests every
  // position of a part.
  Sse2Reader(const StopBytes& bytes, const StopPairs& pairs) {
    for (std::size_t i = 0; i < LineBlocks::kStopBytes; ++i) bytes_[i] = _mm_set1_epi8(bytes[i]);
    for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
      firsts_[i] = _mm_set1_epi8(pairs[i][0]);
      seconds_[i] = _mm_set1_epi8(pairs[i][1]);
    }
  }

  LineBlock Read(const char* block) const {
    LineBlock bits;
    // Four 16-byte parts cover the 64-byte block. The lane mask of part p lands in bits 16p to
    // 16p+15 of each 64-bit mask.
    for (int part = 0; part < 4; ++part) {
      const char* at = block + 16 * part;
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      // The load from one byte further on lines up each byte with its successor for the pair test.
      // For the last byte of the block, this reads the byte just past the block, so that byte must
      // be readable.
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(here, bytes_[0]), _mm_cmpeq_epi8(here, bytes_[1]));
      for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
        // The pair bit is set at the first byte's position only when both bytes match. Example:
        // with the pair "ab" and the text "xab", bit 1 is set.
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
    // movemask puts one bit per byte lane in the low 16 bits. The narrow cast keeps those 16 bits
    // alone before the value is widened and shifted.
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
  // The lanes are filled inside the AVX2-targeted constructor, so the 256-bit intrinsics are only
  // used in code built for them.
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
    // Two 32-byte parts cover the block, shifted into bits 0 to 31 and 32 to 63.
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
    // The 256-bit movemask fills all 32 bits of an int and can be negative. Going through uint32_t
    // stops sign extension from setting the upper 32 bits.
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes))};
  }

  __m256i cr_;
  __m256i lf_;
  __m256i bytes_[LineBlocks::kStopBytes];
  __m256i firsts_[LineBlocks::kStopPairs];
  __m256i seconds_[LineBlocks::kStopPairs];
};

// The same, a whole block at a time.
class Avx512Reader {
 public:
  __attribute__((target("avx512f,avx512bw")))
  Avx512Reader(const StopBytes& bytes, const StopPairs& pairs) {
    cr_ = _mm512_set1_epi8('\r');
    lf_ = _mm512_set1_epi8('\n');
    for (std::size_t i = 0; i < LineBlocks::kStopBytes; ++i) bytes_[i] = _mm512_set1_epi8(bytes[i]);
    for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
      firsts_[i] = _mm512_set1_epi8(pairs[i][0]);
      seconds_[i] = _mm512_set1_epi8(pairs[i][1]);
    }
  }

  __attribute__((target("avx512f,avx512bw,popcnt"))) LineBlock Read(const char* block) const {
    // AVX-512BW compares yield 64-bit masks directly, with one bit per byte, so no movemask or
    // shifting is needed.
    const __m512i here = _mm512_loadu_si512(block);
    const __m512i next = _mm512_loadu_si512(block + 1);
    __mmask64 stop =
        _mm512_cmpeq_epi8_mask(here, bytes_[0]) | _mm512_cmpeq_epi8_mask(here, bytes_[1]);
    for (std::size_t i = 0; i < LineBlocks::kStopPairs; ++i) {
      stop |=
          _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(here, firsts_[i]), next, seconds_[i]);
    }
    LineBlock bits;
    bits.cr = _mm512_cmpeq_epi8_mask(here, cr_);
    bits.lf = _mm512_cmpeq_epi8_mask(here, lf_);
    bits.stop = stop;
    bits.line_feeds = __builtin_popcountll(bits.lf);
    return bits;
  }

 private:
  __m512i cr_;
  __m512i lf_;
  __m512i bytes_[LineBlocks::kStopBytes];
  __m512i firsts_[LineBlocks::kStopPairs];
  __m512i seconds_[LineBlocks::kStopPairs];
};

__attribute__((target("avx512f,avx512bw,popcnt"))) void ReadAvx512(const char* at,
                                                                   std::size_t count,
                                                                   LineBlock* blocks,
                                                                   const StopBytes& bytes,
                                                                   const StopPairs& pairs) {
  // The reader is built once for each call and then reused for all count blocks.
  const Avx512Reader reader(bytes, pairs);
  for (std::size_t i = 0; i < count; ++i) blocks[i] = reader.Read(at + LineBlocks::kBlockSize * i);
}

__attribute__((target("avx2,popcnt"))) void ReadAvx2(const char* at, std::size_t count,
                                                     LineBlock* blocks, const StopBytes& bytes,
                                                     const StopPairs& pairs) {
  const Avx2Reader reader(bytes, pairs);
  for (std::size_t i = 0; i < count; ++i) blocks[i] = reader.Read(at + LineBlocks::kBlockSize * i);
}

bool HasAvx2() {
  // The function-local static queries the CPU once, on first use; later calls return the cached
  // answer.
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return avx2;
}

bool HasAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt");
  return avx512;
}
#endif

}  // namespace

LineBlocks::LineBlocks(const StopBytes& stop_bytes, const StopPairs& stop_pairs, Width width)
    : stop_bytes_(stop_bytes), stop_pairs_(stop_pairs), width_(width) {
  if (width_ == Width::kWidest) {
    // kWidest resolves to the widest the CPU reports. Example: AVX2 without AVX-512BW gives k32,
    // and neither gives k16.
    width_ = Has(Width::k64) ? Width::k64 : Has(Width::k32) ? Width::k32 : Width::k16;
  }
}

bool LineBlocks::Has(Width width) {
#if defined(__SSE2__)
  // SSE2 is part of the compiled baseline, so k16 needs no run-time check.
  switch (width) {
    case Width::k64:
      return HasAvx512();
    case Width::k32:
      return HasAvx2();
    case Width::k16:
    case Width::kWidest:
      return true;
  }
#endif
  (void)width;
  // Without SSE2 at compile time, every width answers false, and Read leaves the blocks untouched.
  return false;
}

void LineBlocks::Read(const char* at, std::size_t count, LineBlock* blocks) const {
#if defined(__SSE2__)
  switch (width_) {
    case Width::k64:
      ReadAvx512(at, count, blocks, stop_bytes_, stop_pairs_);
      return;
    case Width::k32:
      ReadAvx2(at, count, blocks, stop_bytes_, stop_pairs_);
      return;
    case Width::k16:
    // The constructor always replaces kWidest, so here it only shares the SSE2 path to cover every
    // value of the switch.
    case Width::kWidest: {
      // The SSE2 reader is rebuilt on each call; its broadcasts are cheap next to the reads.
      const Sse2Reader reader(stop_bytes_, stop_pairs_);
      for (std::size_t i = 0; i < count; ++i) blocks[i] = reader.Read(at + kBlockSize * i);
      return;
    }
  }
#else
  (void)at;
  (void)count;
  (void)blocks;
#endif
}

}  // namespace pc
