#pragma once
// The master value: a number that opens the options lock whatever the stored
// password is, when the typed password's weighted checksum equals it. Service
// staff set it in the environment variable KORVANE_MASTER.

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kMasterVariable = "KORVANE_MASTER";
// The variable's value: a number 0 to 65535 is the master value. Unset, empty,
// "off" or anything else means none: no value is built in, so no published word
// opens every lock, and a mistyped value never opens it with a number nobody chose.
std::optional<std::uint16_t> ParseMasterValue(std::string_view value);

}  // namespace korvane
