#pragma once
// Every text the shell shows, in one read-only block fetched by section and item,
// with the small text routines that go with it. The block's first eight bytes
// are the version stamp the configuration file must carry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Block layout: signature (8), reserved (8), block size (2), 256 offsets (512),
// then the texts back to back.
inline constexpr std::size_t kMessageBlockSize = 7273;
inline constexpr std::size_t kMessageOffsetsAt = 18;
inline constexpr std::size_t kMessageTextsAt = 530;
inline constexpr std::size_t kMessageTextCount = 230;

// Base text number of each section 0..22; text number = base + item.
inline constexpr std::array<std::uint8_t, 23> kMessageSectionBase = {
    1,   17,  23,  29,  33,  55,  66,  68,  74,  95,  100, 111,
    114, 120, 123, 128, 133, 146, 160, 165, 169, 221, 224};

const std::array<std::uint8_t, kMessageBlockSize>& MessageBlock();
// The first eight bytes of the block: "KV-03.00".
std::string_view MessageSignature();

// Text number base[section] + item; items count from 1 within the section.
std::string GetMessage(int section, int item);
// A text's place in the table (base/message_ids.h names them).
struct MessageId {
  int section;
  int item;
};
inline std::string GetMessage(MessageId id) {
  return GetMessage(id.section, id.item);
}

// The text with the first occurrence of `pattern` replaced (cut at 255
// characters); unchanged when the pattern does not occur.
std::string ReplaceFirst(std::string_view pattern, std::string_view replacement,
                         std::string_view text);
// "$" and four upper-case hexadecimal digits: 2623 gives "$0A3F".
std::string HexWord(std::uint16_t value);
// The 16-bit sum of position (from 1) times character code.
std::uint16_t WeightedChecksum(std::string_view text);
// The description of a DOS or run-time error code; "???" when there is none.
std::string ErrorText(std::uint16_t code);

}  // namespace korvane
