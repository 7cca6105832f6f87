#include "clamav/real_name.h"

#include <algorithm>

#include "clamav/bridge_texts.h"
#include "clamav/names.h"

namespace outside {
namespace {

// The shell keeps 80 characters of a report line, and its output window wraps a line
// of 80 into an empty row.
constexpr std::size_t kLineWidth = 79;

bool InsideCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> RealNameLines(std::string_view real_path) {
  const std::string plain = PlainLine(real_path);
  std::string_view rest = plain;
  std::string_view lead = texts::kRealName;
  std::vector<std::string> lines;
  do {
    const std::size_t room = std::min(rest.size(), kLineWidth - lead.size());
    std::size_t cut = room;
    while (cut > 0 && cut < rest.size() && InsideCharacter(rest[cut])) --cut;
    if (cut == 0) cut = room;  // no character starts in reach: bytes that are no UTF-8
    lines.push_back(std::string(lead) + std::string(rest.substr(0, cut)));
    rest.remove_prefix(cut);
    lead = texts::kRealNameGoesOn;
  } while (!rest.empty());
  return lines;
}

}  // namespace outside
