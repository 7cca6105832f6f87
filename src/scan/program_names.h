#pragma once
// How the Program set-up takes a typed program folder and program file name.

#include <string>
#include <string_view>

namespace korvane {

// The folder with a "\" at the end, within 40 characters (a folder of 40 loses
// that "\" again); an empty one becomes "\", the root of the current drive.
std::string NormaliseProgramDir(std::string_view typed);
// The bare file name with the extension EXE, in upper case, at most 12
// characters: "a:\chk.com" gives "CHK.EXE", "scan" gives "SCAN.EXE".
std::string NormaliseProgramName(std::string_view typed);

}  // namespace korvane
