#pragma once
// What became of each file a scan was given: infected (once), clean, or not scanned
// with the reason.

#include <cstddef>
#include <string>
#include <string_view>

namespace outside {

enum class Verdict { kClean, kNotScanned, kInfected };  // a later one outweighs an earlier

struct FileResult {
  Verdict verdict = Verdict::kNotScanned;
  std::string detail;  // the signature when infected, the reason when not scanned
};

// An engine's answer for one file ("OK", "<signature> FOUND", "<problem> ERROR", ...)
// as a result. An answer that a limit was exceeded is never clean: the file was not
// (wholly) scanned.
FileResult ResultOfAnswer(std::string_view answer);

}  // namespace outside
