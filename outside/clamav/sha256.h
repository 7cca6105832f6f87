#pragma once
// SHA-256 of a file, recorded with each quarantined file so that a restore can be
// checked against what was taken.

#include <optional>
#include <string>

namespace outside {

// The digest of the contents of an open file, read from its start, as 64 lower-case
// hex digits; nothing when it cannot be read.
std::optional<std::string> DescriptorSha256Hex(int fd);

}  // namespace outside
