/*
 * Builds the standard test string from pieces at run time and makes a one-line ClamAV body
 * signature from its lower-case hex.
 */
#include "support/test_string.h"

namespace korvane::test {

std::string TestString() {
  std::string text = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  text += "EICAR-STANDARD-";
  return text + "ANTIVIRUS-TEST-FILE!$H+H*";
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : bytes) {
    // High nibble first: 0x4A gives "4a".
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

std::string TestStringSignature() {
  return "Korvane.Test.Eicar:0:0:" + HexOf(TestString()) + "\n";
}

}  // namespace korvane::test
