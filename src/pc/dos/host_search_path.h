#pragma once
// The folders of a host search path ("/usr/local/bin:/usr/bin"), in order.

#include <string>
#include <vector>

namespace pc {

// Only absolute folders count: an empty or relative entry would name a folder
// that depends on where the shell happens to stand.
inline std::vector<std::string> HostSearchPathFolders(const std::string& host_path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= host_path.size()) {
    auto end = host_path.find(':', start);
    if (end == std::string::npos) end = host_path.size();
    std::string folder = host_path.substr(start, end - start);
    start = end + 1;
    if (!folder.empty() && folder[0] == '/') folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace pc
