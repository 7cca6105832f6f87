#include "scan/plain_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "pc/line_blocks.h"

namespace korvane {
namespace {

// Every byte the console acts on (bell, backspace, LF, CR) is below 14.
constexpr std::uint8_t kLastControl = 13;

bool Marks(char c) {
  return static_cast<std::uint8_t>(c) <= kLastControl;
}

constexpr auto kBlock = static_cast<std::ptrdiff_t>(pc::LineBlocks::kBlockSize);

// Where the LFs were in the last blocks passed whole: the lines of one block
// are at most 81 bytes long, so these hold far more than kLastStarts lines.
struct BlockLineFeeds {
  static constexpr std::size_t kBlocks = 64;
  std::array<std::uint64_t, kBlocks> bits;  // written before they are read
  std::size_t blocks = 0;
};

// The walk over the blocks' bits: how many lines they end, where the last ends.
struct BlockWalk {
  std::ptrdiff_t last_lf = -1;  // from the start: the LF of the last line passed
  std::uint64_t cr_before = 0;  // the block before ended with a CR
  std::size_t lines = 0;
  BlockLineFeeds line_feeds;

  // Whether every line the block holds or ends is plain; those it ends are counted.
  bool Take(const pc::LineBlock& bits, std::ptrdiff_t block) {
    // Every CR right before an LF and every LF right after a CR; nothing else
    // the console acts on, and no key pair.
    if (bits.stop != 0 || bits.lf != ((bits.cr << 1) | cr_before)) return false;
    // From one LF to the next: the glyphs, the CR and the LF.
    constexpr std::ptrdiff_t kLongest = PlainLines::kMaxGlyphs + 2;
    if (bits.lf == 0) {
      if (block + kBlock - last_lf > kLongest) return false;  // the next LF comes too late
    } else {
      if (block + std::countr_zero(bits.lf) - last_lf > kLongest) return false;
      last_lf = block + kBlock - 1 - std::countl_zero(bits.lf);
      lines += static_cast<std::size_t>(bits.line_feeds);
    }
    cr_before = bits.cr >> 63;
    line_feeds.bits[line_feeds.blocks % BlockLineFeeds::kBlocks] = bits.lf;
    ++line_feeds.blocks;
    return true;
  }
};

// Sixty-four bytes at a time while every line in them is plain.
void PassBlocks(const pc::LineBlocks& reader, const char* at, const char* end, BlockWalk& walk) {
  if (!pc::LineBlocks::Available()) return;
  // A few blocks a call: a run that stops early reads little past its end.
  constexpr std::ptrdiff_t kBatch = 8;
  std::array<pc::LineBlock, kBatch> blocks;
  for (std::ptrdiff_t block = 0;;) {
    // The byte after each block is read too.
    const std::ptrdiff_t count = std::min((end - at - block - 1) / kBlock, kBatch);
    if (count <= 0) return;
    reader.Read(at + block, static_cast<std::size_t>(count), blocks.data());
    for (std::ptrdiff_t i = 0; i < count; ++i, block += kBlock) {
      if (!walk.Take(blocks[static_cast<std::size_t>(i)], block)) return;
    }
  }
}

// Where the last lines the blocks passed start, as far as the lines after them
// leave them unknown. The LF that ends line k - 1 is where line k starts.
void StartsInBlocks(const char* at, const BlockWalk& walk, PlainLines::Run& run) {
  const std::size_t later = run.lines - walk.lines;
  if (later >= PlainLines::kLastStarts) return;
  std::size_t wanted = std::min(walk.lines, PlainLines::kLastStarts - later);
  const BlockLineFeeds& line_feeds = walk.line_feeds;
  std::size_t k = walk.lines;
  for (std::size_t block = line_feeds.blocks; block-- > 0 && wanted > 0;) {
    if (line_feeds.blocks - block > BlockLineFeeds::kBlocks) break;
    for (std::uint64_t bits = line_feeds.bits[block % BlockLineFeeds::kBlocks];
         bits != 0 && wanted > 0;) {
      const int bit = 63 - std::countl_zero(bits);
      bits &= ~(std::uint64_t{1} << bit);
      if (k < walk.lines) {
        run.starts[k % PlainLines::kKeptStarts] =
            at + kBlock * static_cast<std::ptrdiff_t>(block) + bit + 1;
        --wanted;
      }
      --k;
    }
  }
  if (wanted > 0 && k == 0) run.starts[0] = at;
}

}  // namespace

PlainLines::PlainLines(const std::array<std::string_view, kMaxKeys>& texts) {
  for (std::size_t i = 0; i < kMaxKeys; ++i) {
    const std::string_view text = texts[i];
    const std::size_t lead = text.find_first_not_of(' ');
    // Any occurrence of the text in a line padded with blanks has this pair
    // among the line's glyphs, as neither character of it is a blank.
    if (lead == std::string_view::npos || lead + 1 >= text.size() || text[lead + 1] == ' ' ||
        Marks(text[lead]) || Marks(text[lead + 1])) {
      usable_ = false;
      return;
    }
    first_[i] = text[lead];
    second_[i] = text[lead + 1];
  }
  blocks_ = pc::LineBlocks(
      {'\a', '\b'}, {{{first_[0], second_[0]}, {first_[1], second_[1]}, {first_[2], second_[2]}}});
}

bool PlainLines::KeyAt(const char* at, const char* end) const {
  if (at + 1 >= end) return false;
  for (std::size_t i = 0; i < kMaxKeys; ++i) {
    if (at[0] == first_[i] && at[1] == second_[i]) return true;
  }
  return false;
}

void PlainLines::PassLines(const char* line, const char* end, Run& run) const {
  // Sixteen bytes at a time while the pair after each of them can be read too;
  // a lane is set where a byte below 14 or a key pair starts.
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  using Lanes = std::int8_t __attribute__((vector_size(16)));
  const Bytes blank = {};
  const Bytes first0 = blank + static_cast<std::uint8_t>(first_[0]);
  const Bytes first1 = blank + static_cast<std::uint8_t>(first_[1]);
  const Bytes first2 = blank + static_cast<std::uint8_t>(first_[2]);
  const Bytes second0 = blank + static_cast<std::uint8_t>(second_[0]);
  const Bytes second1 = blank + static_cast<std::uint8_t>(second_[1]);
  const Bytes second2 = blank + static_cast<std::uint8_t>(second_[2]);
  const auto first_mark = [&](const char* block) -> int {
    Bytes here;
    Bytes next;
    std::memcpy(&here, block, sizeof here);
    std::memcpy(&next, block + 1, sizeof next);
    const Lanes hits = (here <= kLastControl) | ((here == first0) & (next == second0)) |
                       ((here == first1) & (next == second1)) |
                       ((here == first2) & (next == second2));
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &hits, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&hits) + sizeof low, sizeof high);
    if (low != 0) return std::countr_zero(low) / 8;
    if (high != 0) return 8 + std::countr_zero(high) / 8;
    return 16;
  };
  constexpr bool kLanesInOrder = std::endian::native == std::endian::little;

  for (const char* next = line;;) {
    const char* mark = nullptr;
    if (kLanesInOrder && next + 17 <= end) {
      const int lane = first_mark(next);
      if (lane == 16) {
        next += 16;
        // No CR by column 80: the line wraps.
        if (static_cast<std::size_t>(next - line) > kMaxGlyphs + 1) return;
        continue;
      }
      mark = next + lane;
    } else {
      while (next < end && !Marks(*next) && !KeyAt(next, end)) ++next;
      if (next == end) return;  // the line is cut off
      mark = next;
    }
    if (static_cast<std::size_t>(mark - line) > kMaxGlyphs) return;
    const char c = *mark;
    if (!Marks(c)) return;  // a key pair
    if (c != '\r' && c != '\n' && c != '\a' && c != '\b') {
      next = mark + 1;  // drawn as a glyph
      continue;
    }
    if (c != '\r' || mark + 1 >= end || mark[1] != '\n') return;
    run.starts[run.lines % kKeptStarts] = line;
    line = next = mark + 2;
    run.end = line;
    ++run.lines;
  }
}

PlainLines::Run PlainLines::Scan(const char* at, const char* end) const {
  Run run{at, 0, {}};
  if (!usable_) return run;
  BlockWalk walk;
  PassBlocks(blocks_, at, end, walk);
  run.lines = walk.lines;
  run.end = at + walk.last_lf + 1;
  // The rest, and the lines of the block that stopped the blocks.
  PassLines(run.end, end, run);
  StartsInBlocks(at, walk, run);
  return run;
}

}  // namespace korvane
