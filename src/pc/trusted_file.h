#pragma once
// The one check for a file whose contents the programs act on although another
// user could have put it there (a shared folder): a regular file, not a link,
// owned by the user running the program and writable by no one else. The file is
// opened first and the open file checked, so nothing can be swapped in between.

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class TrustedFile {
 public:
  // Why a file is not trusted, in the order the checks are made.
  enum class Refusal : std::uint8_t {
    kNone,
    kMissing,
    kNotAFile,  // a link, a folder, a device, a pipe
    kUnreadable,
    kOtherOwner,
    kWritableByOthers,
  };

  // Opens `path` for reading and checks it.
  explicit TrustedFile(const std::string& path);
  ~TrustedFile();
  TrustedFile(const TrustedFile&) = delete;
  TrustedFile& operator=(const TrustedFile&) = delete;

  bool ok() const { return refusal_ == Refusal::kNone; }
  Refusal refusal() const { return refusal_; }
  // Why it was refused, to end a sentence about the file ("it belongs to another user").
  std::string_view Why() const;
  // The open file while it is trusted, else -1.
  int fd() const { return ok() ? fd_ : -1; }
  std::uint64_t size() const { return size_; }
  std::uint32_t owner() const { return owner_; }

 private:
  int fd_ = -1;
  Refusal refusal_ = Refusal::kNone;
  std::uint64_t size_ = 0;
  std::uint32_t owner_ = 0;
};

}  // namespace pc
