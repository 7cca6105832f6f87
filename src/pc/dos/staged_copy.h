#pragma once
// What the creation of staged files (dos.cpp) shares with the rest of their life
// (staged_copy.cpp: their copy into a file with further names, and the settling
// of what a kill left of them).

#include <cstddef>
#include <string>

namespace pc::staged {

// The random part of a staged file's name while it is being written:
// "." + name + "." and six characters.
inline constexpr std::size_t kSuffixLength = 6;

// The file `path` names through links; `path` itself when there is none.
std::string FileNamedBy(const std::string& path);

}  // namespace pc::staged
