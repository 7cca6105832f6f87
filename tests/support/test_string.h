#pragma once
// The standard antivirus test string, put together at run time so that no file of
// the repository holds it, and the hex form a ClamAV signature file gives it.

#include <string>

namespace korvane::test {

std::string TestString();

// "Korvane.Test.Eicar:0:0:<hex>\n": a ClamAV body signature of the test string.
std::string TestStringSignature();

// Bytes as lower-case hex digits, as ClamAV signatures write them.
std::string HexOf(const std::string& bytes);

}  // namespace korvane::test
