#pragma once
// A string with a declared capacity, laid out as the programs keep it in records
// and files: one length byte, then `N` character bytes, whatever the current
// length. The bytes behind the text carry no meaning; an assignment zeroes them
// so that files come out the same on every run. A length byte read from a file
// that claims more than the capacity reads as the capacity.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::text {

template <std::size_t N>
class FixedString {
  static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr FixedString() = default;
  // Cuts `s` to the capacity, as an assignment to a short string does.
  constexpr FixedString(std::string_view s) { Assign(s); }  // NOLINT: implicit by design
  constexpr FixedString(const char* s) { Assign(s); }       // NOLINT
  FixedString(const std::string& s) { Assign(s); }          // NOLINT

  constexpr std::size_t size() const { return bytes_[0] < N ? bytes_[0] : N; }
  constexpr bool empty() const { return size() == 0; }
  static constexpr std::size_t capacity() { return N; }

  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data() + 1), size()};
  }
  std::string str() const { return std::string(view()); }
  // Character i, counted from 0; blank behind the text (callers index by position).
  constexpr char operator[](std::size_t i) const {
    return i < size() ? static_cast<char>(bytes_[i + 1]) : ' ';
  }

  friend bool operator==(const FixedString& a, std::string_view b) { return a.view() == b; }
  template <std::size_t M>
  friend bool operator==(const FixedString& a, const FixedString<M>& b) {
    return a.view() == b.view();
  }

  // The exact byte image: length byte, then the N character bytes.
  constexpr const std::array<std::uint8_t, N + 1>& bytes() const { return bytes_; }
  constexpr std::array<std::uint8_t, N + 1>& bytes() { return bytes_; }

 private:
  constexpr void Assign(std::string_view s) {
    const std::size_t n = s.size() < N ? s.size() : N;
    bytes_[0] = static_cast<std::uint8_t>(n);
    // Two plain loops, which compilers turn into block moves.
    for (std::size_t i = 0; i < n; ++i) bytes_[i + 1] = static_cast<std::uint8_t>(s[i]);
    for (std::size_t i = n; i < N; ++i) bytes_[i + 1] = 0;
  }

  std::array<std::uint8_t, N + 1> bytes_{};
};

}  // namespace korvane::text
