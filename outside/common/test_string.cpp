/*
 * Builds the test string from pieces and checks a file's bytes against it.
 */
#include "common/test_string.h"

namespace outside {

std::string TestString() {
  std::string text = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  text += "EICAR-STANDARD-";
  text += "ANTIVIRUS-TEST-FILE!$H+H*";
  return text;
}

bool HoldsTestString(std::string_view bytes) {
  constexpr std::size_t kMaxSize = 128;
  const std::string text = TestString();
  // Bytes shorter than the string give a shorter prefix, which cannot compare equal.
  if (bytes.size() > kMaxSize || bytes.substr(0, text.size()) != text) return false;
  for (const char c : bytes.substr(text.size())) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1a') return false;
  }
  return true;
}

}  // namespace outside
