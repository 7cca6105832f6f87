/*
 * Reads the leave-out list once through OpenTrustedFile and turns its lines into two kinds of
 * rule: device and inode pairs for full paths, taken with stat when the list is read, and name
 * patterns. Lists checks an entry against both kinds, and NameMatches compares a pattern with a
 * name, ignoring ASCII case and stepping over whole UTF-8 characters.
 */
#include "common/leave_out_list.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "common/trusted_file.h"

namespace outside {
namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The bytes of the character that starts at `at`: a UTF-8 lead byte takes its
// continuation bytes with it.
std::size_t CharLength(std::string_view text, std::size_t at) {
  // Counts the continuation bytes (10xxxxxx) after `at`, so "é" (C3 A9) at 0 gives 2; the result
  // is never below 1.
  std::size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::string Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  // Strips blanks, tabs and CR at both ends, so "  *.BAK \r" gives "*.BAK"; a line of nothing else
  // gives empty.
  return std::string(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
}

bool IsDosPath(const std::string& line) {
  return line.size() >= 2 && std::isalpha(static_cast<unsigned char>(line[0])) && line[1] == ':';
}

}  // namespace

LeaveOutList LeaveOutList::Read(const std::string& path, const DriveMap& drives) {
  LeaveOutList list;
  if (path.empty()) return list;
  Trusted file = OpenTrustedFile(AT_FDCWD, path, O_RDONLY);
  // A missing list leaves `in_force_` false and `refused_` empty, the same as no list; any other
  // refusal arrives with an invalid descriptor and is reported below.
  if (file.distrust == Distrust::kMissing) return list;
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (file.fd.valid() && (n = read(file.fd.get(), buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    // A read error drops the descriptor, which ends the loop and has the list reported as
    // unopened.
    if (n < 0) file = Trusted{UniqueFd(), Distrust::kUnopened, errno};
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!file.fd.valid()) {
    list.refused_ = DistrustText(path, file, false);
    return list;
  }
  list.in_force_ = true;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Every line is numbered, blank and comment lines too, so the numbers in `unusable_` match the
    // file; a last line without a newline is still taken.
    list.Take(++number, Trimmed(std::string_view(text).substr(start, end - start)), drives);
    start = end + 1;
  }
  return list;
}

void LeaveOutList::Take(std::size_t number, const std::string& line, const DriveMap& drives) {
  if (line.empty() || line[0] == '#') return;
  std::string host;
  if (line[0] == '/') {
    host = line;
  } else if (IsDosPath(line)) {
    host = drives.ToHost(line).value_or("");
  } else if (line.find_first_of("/\\") != std::string::npos) {
    unusable_.push_back({number, line});
    return;
  } else {
    patterns_.push_back(line);
    return;
  }
  // A drive the map does not know gives an empty host path; that line, like one whose path stat
  // cannot reach, leaves nothing out and is not listed as unusable.
  struct stat info {};
  if (!host.empty() && stat(host.c_str(), &info) == 0) paths_.insert({info.st_dev, info.st_ino});
}

bool LeaveOutList::Lists(const std::string& name, const struct stat& info) const {
  if (paths_.count({info.st_dev, info.st_ino}) != 0) return true;
  for (const auto& pattern : patterns_) {
    if (NameMatches(pattern, name)) return true;
  }
  return false;
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  constexpr auto kNone = std::string_view::npos;
  std::size_t p = 0, n = 0;
  // After the last `*`: where the pattern goes on, and where in the name it was tried.
  std::size_t star = kNone, tried = 0;
  // For "*.ov?" and "GAME.OVL", the `*` is remembered and each mismatch at G, A, M and E moves
  // `tried` on by one; then ".OV" matches and `?` takes "L". Trailing `*` are skipped after the
  // loop, so "GAME*" matches "GAME".
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      tried = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && Lower(pattern[p]) == Lower(name[n])) {
      ++p;
      ++n;
    } else if (star != kNone) {
      // The `*` takes one character more, and the rest of the pattern is tried after it.
      tried += CharLength(name, tried);
      n = tried;
      p = star;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace outside
