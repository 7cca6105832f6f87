/*
 * Turns the variable's text into a master value only when all of it is one decimal number that
 * fits sixteen bits.
 */
#include "core/master_value.h"

#include <charconv>

namespace korvane {

std::optional<std::uint16_t> ParseMasterValue(std::string_view value) {
  unsigned number = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, number);
  // Text after the number, as in "12x", leaves ptr short of end and is refused.
  if (ec != std::errc() || ptr != end || number > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

}  // namespace korvane
