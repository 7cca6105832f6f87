#pragma once
// The private folder a clamscan run works in: the links that stand for names its list
// cannot carry, and clamscan's temporary files, in memory where there is such a place.

#include <cstddef>
#include <optional>
#include <string>

namespace outside {

class ClamscanFolder {
 public:
  // Makes the folder; nothing when no place for it can be made.
  static std::optional<ClamscanFolder> Make();
  ClamscanFolder(ClamscanFolder&& other) noexcept;
  ClamscanFolder& operator=(ClamscanFolder&&) = delete;
  ClamscanFolder(const ClamscanFolder&) = delete;
  ~ClamscanFolder();

  std::string temporary() const { return path_ + "/tmp"; }

  // The name file `index` is listed under: its path (from `base`, where clamscan
  // works, when it lies below it and starts with a letter or digit), or a link in
  // the folder for a name with a control character (which would end its line and
  // start a forged one) or too long for one of clamscan's lines. Empty when it cannot
  // be listed.
  std::string ListedName(std::size_t index, const std::string& path, const std::string& base) const;

 private:
  explicit ClamscanFolder(std::string path);
  std::string path_;
};

}  // namespace outside
