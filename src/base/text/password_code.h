#pragma once
// The scrambled form in which the configuration keeps its password: a key
// letter, a letter carrying the repeat count, then two letters per character
// of the password, each character's code passed through a byte transform.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::text {

// The byte transform: the bits permuted, then all eight complemented. Six
// applications give every byte back, and no fewer do for every byte.
std::uint8_t TransformPasswordByte(std::uint8_t x);
inline constexpr int kPasswordTransformOrder = 6;

// `key` 0..10 picks the key letter "A".."K"; `repeat` (1, 2, 4 or 5) is how
// often each character is transformed. The empty password stays empty.
std::string EncodePassword(std::string_view password, int key, int repeat);
// The key and the repeat count drawn from `seed` (the clock at the moment of
// storing), so the same password is stored differently each time.
std::string EncodePassword(std::string_view password, std::uint32_t seed);
// Any stored text decodes to something; the empty text to the empty password.
std::string DecodePassword(std::string_view stored);

}  // namespace korvane::text
