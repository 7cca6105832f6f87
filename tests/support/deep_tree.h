#pragma once
// Trees deeper than a path can name: made and removed folder by folder from
// descriptors, so a path of any length can be tested.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::test {

// `depth` folders of `width`-byte names made below `root`, opened one from the other
// (a path of any length), and a file in the last; returns the file's path.
inline std::string WriteDeep(const std::string& root, int depth, std::size_t width,
                             const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(root);
  int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = root;
  for (int i = 0; i < depth; ++i) {
    const std::string part(width, static_cast<char>('A' + i % 26));
    mkdirat(folder, part.c_str(), 0755);
    const int next = openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(folder);
    folder = next;
    path += "/" + part;
  }
  const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  EXPECT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(file);
  close(folder);
  return path + "/" + name;
}

// Removes a tree of any depth, name by name from its folder's descriptor.
inline void RemoveTree(int parent, const std::string& name) {
  const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    std::vector<std::string> names;
    const int listing = dup(folder);
    if (DIR* dir = fdopendir(listing)) {
      while (const dirent* entry = readdir(dir)) {
        const std::string n = entry->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(dir);
    }
    for (const auto& n : names) {
      if (unlinkat(folder, n.c_str(), 0) != 0) RemoveTree(folder, n);
    }
    close(folder);
  }
  unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A deep tree below a folder, removed at the end (the temporary folder's own removal
// gives up on paths longer than the system's limit).
class DeepTree {
 public:
  explicit DeepTree(std::string root) : root_(std::move(root)) {}
  ~DeepTree() {
    const auto slash = root_.rfind('/');
    const int parent = open(root_.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    RemoveTree(parent, root_.substr(slash + 1));
    close(parent);
  }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

 private:
  std::string root_;
};

}  // namespace korvane::test
