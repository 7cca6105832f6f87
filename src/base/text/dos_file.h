#pragma once
// A file of bytes as the programs use it: named, opened, read and written in
// blocks, positioned, cut and closed. Every operation is followed by the run
// time's input/output check: a DOS error ends the program with a run-time error
// raised at the caller's place. A block read that gets fewer bytes than asked is
// error 100, a block write that puts fewer is error 101.

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/dos.h"
#include "pc/runtime.h"

namespace korvane::text {

class DosFile {
 public:
  using Where = pc::CodeSite;

  explicit DosFile(pc::Dos& dos) : dos_(dos) {}
  // A file still open is closed without keeping staged contents.
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  void Assign(std::string_view name) { name_ = name; }
  const std::string& name() const { return name_; }
  bool IsOpen() const { return open_; }

  // Opens the existing file; `mode` as DOS access codes (reading and writing by default).
  void Reset(pc::OpenMode mode = pc::OpenMode::kReadWrite, Where where = Where::current());
  // Creates the file, or truncates the one there.
  void Rewrite(Where where = Where::current());
  // Creates the file so that its new contents replace the old ones only at Close:
  // a failure before then leaves the old file as it was.
  // A new file is made with `access`; one that exists keeps its mode.
  void RewriteStaged(pc::NewFileAccess access = pc::NewFileAccess::kShared,
                     Where where = Where::current());
  // Creates the file when nothing (not even a link) is at its name yet.
  void RewriteNew(Where where = Where::current());

  // Reads exactly `count` bytes (error 100 when fewer come).
  void BlockRead(void* buffer, std::uint32_t count, Where where = Where::current());
  // Reads up to `count` bytes; returns how many came.
  std::uint32_t BlockReadSome(void* buffer, std::uint32_t count, Where where = Where::current());
  // Writes exactly `count` bytes (error 101 when fewer go, as on a full disk).
  void BlockWrite(const void* buffer, std::uint32_t count, Where where = Where::current());

  void Seek(std::uint32_t position, Where where = Where::current());
  std::uint32_t FilePos(Where where = Where::current());
  std::uint32_t FileSize(Where where = Where::current());
  // Cuts the file at its position.
  void Truncate(Where where = Where::current());
  void Close(Where where = Where::current());
  // Erases the (closed) file.
  void Erase(Where where = Where::current());

 private:
  pc::DosHandle Handle(Where where) const;

  pc::Dos& dos_;
  std::string name_;
  pc::DosHandle handle_ = 0;
  bool open_ = false;
};

}  // namespace korvane::text
