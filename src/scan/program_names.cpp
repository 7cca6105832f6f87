/*
 * Turns a typed program folder and program file name into the forms the set-up stores, trimming
 * each to its field's capacity.
 */
#include "scan/program_names.h"

#include "base/text/text_ops.h"

namespace korvane {
namespace {
constexpr std::size_t kDirCapacity = 40;
constexpr std::size_t kNameCapacity = 12;
}  // namespace

std::string NormaliseProgramDir(std::string_view typed) {
  std::string dir(typed);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  // A 40-character folder gets a "\" as its 41st character, which this cut drops again.
  if (dir.size() > kDirCapacity) dir.resize(kDirCapacity);
  return dir;
}

std::string NormaliseProgramName(std::string_view typed) {
  std::string name(
      typed.substr(typed.rfind('\\') == std::string_view::npos ? 0 : typed.rfind('\\') + 1));
  const auto dot = name.find('.');
  if (dot == std::string::npos) {
    name += '.';
  } else {
    // Keeps the dot and drops any extension: "chk.com" becomes "chk.", then "CHK.EXE" below.
    name.resize(dot + 1);
  }
  name = text::UpperCase(text::Trim(name + "EXE"));
  if (name.size() > kNameCapacity) name.resize(kNameCapacity);
  return name;
}

}  // namespace korvane
