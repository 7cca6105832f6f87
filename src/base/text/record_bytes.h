#pragma once
// Field types of the records the programs keep in files: no padding, no
// alignment, integers little-endian, booleans one byte. A record built from these
// is its own byte image, read and written with ToBytes/FromBytes.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace korvane::text {

// An unsigned 16-bit integer, little-endian.
class Le16 {
 public:
  constexpr Le16() = default;
  constexpr Le16(std::uint16_t v)  // NOLINT: implicit by design
      : bytes_{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)} {}
  constexpr operator std::uint16_t() const {  // NOLINT
    return static_cast<std::uint16_t>(bytes_[0] | (bytes_[1] << 8));
  }

 private:
  std::array<std::uint8_t, 2> bytes_{};
};

// A boolean byte: written as 0 or 1; any non-zero byte reads as true.
class Flag {
 public:
  constexpr Flag() = default;
  constexpr Flag(bool v) : byte_(v ? 1 : 0) {}            // NOLINT: implicit by design
  constexpr operator bool() const { return byte_ != 0; }  // NOLINT
  constexpr std::uint8_t byte() const { return byte_; }

 private:
  std::uint8_t byte_ = 0;
};

template <class Record>
concept ByteImage = std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record> &&
                    alignof(Record) == 1;

template <ByteImage Record>
std::array<std::uint8_t, sizeof(Record)> ToBytes(const Record& r) {
  std::array<std::uint8_t, sizeof(Record)> out{};
  std::memcpy(out.data(), &r, sizeof(Record));
  return out;
}

// `bytes` holds at least sizeof(Record) bytes.
template <ByteImage Record>
Record FromBytes(std::span<const std::uint8_t> bytes) {
  Record r{};
  std::memcpy(&r, bytes.data(), sizeof(Record));
  return r;
}

}  // namespace korvane::text
