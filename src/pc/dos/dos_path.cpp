/*
 * ParseDosPath feeds each component through Apply, and Text joins the components back together.
 * MatchesPattern splits both names at their last dot and checks each half with MatchesPart. Case
 * is folded only for the letters a to z, through Upper.
 */
#include "pc/dos/dos_path.h"

namespace pc {
namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// An empty component (from a doubled separator) or "." changes nothing. A ".." with no components
// left is dropped, so "..\.." from the root stays at the root.
void Apply(std::vector<std::string>& parts, std::string_view component) {
  if (component.empty() || component == ".") return;
  if (component == "..") {
    if (!parts.empty()) parts.pop_back();
    return;
  }
  parts.emplace_back(component);
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool MatchesPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == '*') return true;
    if (i >= part.size()) {
      // Only question marks may stand behind the end of the part.
      for (; i < pattern.size(); ++i) {
        if (pattern[i] != '?' && pattern[i] != '*') return false;
      }
      return true;
    }
    if (p != '?' && Upper(p) != Upper(part[i])) return false;
  }
  return i == part.size();
}

}  // namespace

std::string DosPath::Text() const {
  std::string out{drive, ':', '\\'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

DosPath ParseDosPath(std::string_view path, char current_drive, const CurrentDirOf& current_dir) {
  DosPath p;
  p.drive = Upper(current_drive);
  if (path.size() >= 2 && path[1] == ':') {
    p.drive = Upper(path[0]);
    path.remove_prefix(2);
  }
  // Only a path without a leading separator starts from the drive's current directory. An empty
  // path gives that directory itself.
  if (path.empty() || !IsSeparator(path.front())) {
    if (current_dir) p.parts = current_dir(p.drive);
  }
  std::size_t start = 0;
  // The loop runs up to i == size so that the last component, which has no separator after it, is
  // applied too.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      Apply(p.parts, path.substr(start, i - start));
      start = i + 1;
    }
  }
  return p;
}

DosDevice DeviceOf(std::string_view component) {
  const std::string base = UpperAscii(SplitExtension(component).first);
  if (base == "NUL") return DosDevice::kNul;
  if (base == "CON") return DosDevice::kCon;
  if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3") {
    return DosDevice::kPrinter;
  }
  if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4") {
    return DosDevice::kSerial;
  }
  return DosDevice::kNone;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const auto [pattern_name, pattern_ext] = SplitExtension(pattern);
  const auto [name_name, name_ext] = SplitExtension(name);
  return MatchesPart(pattern_name, name_name) && MatchesPart(pattern_ext, name_ext);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

}  // namespace pc
