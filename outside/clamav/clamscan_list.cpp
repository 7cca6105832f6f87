#include "clamav/clamscan_list.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "clamav/names.h"

namespace outside {
namespace {

// clamscan reads its list in lines of at most 1,023 bytes and a link holds at most
// 4,095 bytes: a longer path is reached through a chain of links, each holding the
// one before and a piece of the path.
constexpr std::size_t kListedMax = 1000;
constexpr std::size_t kLinkPiece = 3000;

// A link named `link` that leads to `path`, however long; false when it cannot be made.
bool LinkTo(const std::string& path, const std::string& link) {
  std::string reached;  // the link made last, which stands for the path so far
  std::size_t done = 0;
  for (int piece = 0; path.size() - done > kLinkPiece; ++piece) {
    std::size_t cut = path.rfind('/', done + kLinkPiece);
    if (cut == std::string::npos || cut <= done) return false;  // a name over 3,000 bytes
    const std::string step = link + "." + std::to_string(piece);
    if (symlink((reached + path.substr(done, cut - done)).c_str(), step.c_str()) != 0) {
      return false;
    }
    reached = step;
    done = cut;
  }
  return symlink((reached + path.substr(done)).c_str(), link.c_str()) == 0;
}

bool HoldsControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<ClamscanFolder> ClamscanFolder::Make() {
  std::vector<std::string> bases;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    bases.push_back(runtime);
  }
  bases.push_back("/dev/shm");
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.push_back(tmp);
  bases.push_back("/tmp");
  for (const auto& base : bases) {
    std::string pattern = base + "/korvane-clamav.XXXXXX";
    if (!mkdtemp(pattern.data())) continue;
    ClamscanFolder folder(pattern);
    if (mkdir((pattern + "/f").c_str(), 0700) == 0 &&
        mkdir((pattern + "/tmp").c_str(), 0700) == 0) {
      return folder;
    }
  }
  return std::nullopt;
}

ClamscanFolder::ClamscanFolder(std::string path) : path_(std::move(path)) {}

ClamscanFolder::ClamscanFolder(ClamscanFolder&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

ClamscanFolder::~ClamscanFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ClamscanFolder::ListedName(std::size_t index, const std::string& path,
                                       const std::string& base) const {
  if (!HoldsControl(path) && path.size() <= kListedMax) {
    const bool below = !base.empty() && path.size() > base.size() + 1 &&
                       path.compare(0, base.size(), base) == 0 && path[base.size()] == '/' &&
                       std::isalnum(static_cast<unsigned char>(path[base.size() + 1]));
    return below ? path.substr(base.size() + 1) : path;
  }
  const std::string link = path_ + "/f/" + std::to_string(index);
  return LinkTo(path, link) ? link : std::string();
}

}  // namespace outside
