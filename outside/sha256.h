#pragma once
// SHA-256 of a file, recorded with each quarantined file so that a restore can be
// checked against what was taken.

#include <optional>
#include <string>
#include <string_view>

namespace outside {

// The digest of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// The digest of a file's contents; nothing when it cannot be read.
std::optional<std::string> FileSha256Hex(const std::string& host_path);

}  // namespace outside
