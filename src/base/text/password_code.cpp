#include "base/text/password_code.h"

#include <array>
#include <random>

namespace korvane::text {
namespace {

// Where each bit of a half byte goes: bit 0 to 4, 1 to 0, 2 to 5, 3 to 1. The
// high half goes through the same table two places further left, so the two
// halves fill all eight positions; the permutation has cycles of six and two.
constexpr std::array<std::uint8_t, 16> BuildSpreadTable() {
  constexpr std::array<int, 4> kPosition = {4, 0, 5, 1};
  std::array<std::uint8_t, 16> table{};
  for (int v = 0; v < 16; ++v) {
    int spread = 0;
    for (int bit = 0; bit < 4; ++bit) {
      if (v >> bit & 1) spread |= 1 << kPosition[static_cast<std::size_t>(bit)];
    }
    table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(spread);
  }
  return table;
}
constexpr std::array<std::uint8_t, 16> kSpread = BuildSpreadTable();

std::uint8_t TransformTimes(std::uint8_t x, int times) {
  for (int i = 0; i < times; ++i) x = TransformPasswordByte(x);
  return x;
}

}  // namespace

std::uint8_t TransformPasswordByte(std::uint8_t x) {
  const int permuted = kSpread[x & 0x0F] | kSpread[x >> 4] << 2;
  return static_cast<std::uint8_t>(~permuted);
}

std::string EncodePassword(std::string_view password, int key, int repeat) {
  if (password.empty()) return {};
  const char c = static_cast<char>('A' + key);
  std::string stored{c, static_cast<char>(c + repeat)};
  for (const char ch : password) {
    const std::uint8_t x = TransformTimes(static_cast<std::uint8_t>(ch), repeat);
    stored += static_cast<char>(c + (x >> 4));
    stored += static_cast<char>(c + (x & 0x0F));
  }
  return stored;
}

std::string EncodePassword(std::string_view password, std::uint32_t seed) {
  std::minstd_rand random(seed == 0 ? 1 : seed);
  int repeat = 3;
  while (repeat == 3) repeat = static_cast<int>(random() % 5) + 1;
  const int key = static_cast<int>(random() % 11);
  return EncodePassword(password, key, repeat);
}

std::string DecodePassword(std::string_view stored) {
  if (stored.empty()) return {};
  const int c = static_cast<std::uint8_t>(stored[0]);
  const int second = stored.size() > 1 ? static_cast<std::uint8_t>(stored[1]) : c;
  // The rest of six applications; a damaged count still gives some text.
  const int times = ((kPasswordTransformOrder - (second - c)) % kPasswordTransformOrder +
                     kPasswordTransformOrder) %
                    kPasswordTransformOrder;
  std::string password;
  for (std::size_t i = 2; i + 1 < stored.size(); i += 2) {
    const int high = static_cast<std::uint8_t>(stored[i]) - c;
    const int low = static_cast<std::uint8_t>(stored[i + 1]) - c;
    const auto x = static_cast<std::uint8_t>((high * 16 + low) & 0xFF);
    password += static_cast<char>(TransformTimes(x, times));
  }
  return password;
}

}  // namespace korvane::text
