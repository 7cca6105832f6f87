#pragma once
// Runs a program of the build in a folder and collects what it printed: the
// end-to-end tests drive the real binaries this way.

#include <string>
#include <vector>

namespace korvane::test {

struct ProcessResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` (a path) with `args` in `dir`, with extra environment entries
// ("NAME=value") added to this process's environment, replacing entries of the same name.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir, const std::vector<std::string>& env = {});

// build/bin/<name>
std::string BinPath(const std::string& name);
// build/bin/<name> linked into <dir>/bin, with no libexec/korvane beside it: the
// program without the ClamAV bridge that the build tree has where an install has it.
std::string BinPathWithoutBridge(const std::string& name, const std::string& dir);

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
// The lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace korvane::test
