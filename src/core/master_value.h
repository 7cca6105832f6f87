#pragma once
// The master value: a number that opens the options lock whatever the stored
// password is, when the typed password's weighted checksum equals it. Service
// staff set it in the environment variable KORVANE_MASTER.

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kMasterVariable = "KORVANE_MASTER";
// Used while the variable is unset: the checksum of "SERVICE".
inline constexpr std::uint16_t kDefaultMasterValue = 2061;

// The variable's value: a number 0 to 65535 is the master value; "off" (any
// case) means none. An empty value counts as unset; anything else as "off",
// so a mistyped value never opens the lock with a number nobody chose.
std::optional<std::uint16_t> ParseMasterValue(std::string_view value);

}  // namespace korvane
