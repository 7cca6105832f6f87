#pragma once
// The standard antivirus test string that the reference scanner looks for. No
// source file holds it whole: it is put together at run time.

#include <string>
#include <string_view>

namespace outside {

// The 68 characters.
std::string TestString();

// Whether a file's bytes hold the test string: they start with it, nothing but
// white space (blank, tab, CR, LF, or the DOS end-of-file mark Ctrl-Z) follows,
// and there are at most 128 bytes in all.
bool HoldsTestString(std::string_view bytes);

// The identifier the scanner reports for it.
inline constexpr std::string_view kTestStringId = "[EICAR]";

}  // namespace outside
