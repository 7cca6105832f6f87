/*
 * Wraps one DOS handle whose open_ flag guards every use: Handle raises file-not-open when the
 * file is closed, and each opening call closes any open handle first. Every DOS result goes
 * through IoCheck with the caller's site.
 */
#include "base/text/dos_file.h"

#include "pc/runtime.h"

namespace korvane::text {

using pc::dos_error::kDiskReadError;
using pc::dos_error::kDiskWriteError;
using pc::dos_error::kFileNotOpen;

DosFile::~DosFile() {
  if (open_) dos_.Abandon(handle_);
}

pc::DosHandle DosFile::Handle(Where where) const {
  if (!open_) pc::RaiseRunError(kFileNotOpen, where);
  return handle_;
}

void DosFile::Reset(pc::OpenMode mode, Where where) {
  // Reopening an open file closes it first, so the old handle is released; a failing close raises
  // before the open is tried.
  if (open_) Close(where);
  const auto r = dos_.Open(name_, mode);
  pc::IoCheck(r.error, where);
  handle_ = r.value;
  open_ = true;
}

void DosFile::Rewrite(Where where) {
  if (open_) Close(where);
  const auto r = dos_.Create(name_);
  pc::IoCheck(r.error, where);
  handle_ = r.value;
  open_ = true;
}

void DosFile::RewriteStaged(pc::NewFileAccess access, Where where) {
  if (open_) Close(where);
  const auto r = dos_.CreateStaged(name_, access);
  pc::IoCheck(r.error, where);
  handle_ = r.value;
  open_ = true;
}

void DosFile::RewriteNew(Where where) {
  if (open_) Close(where);
  const auto r = dos_.CreateNew(name_);
  pc::IoCheck(r.error, where);
  handle_ = r.value;
  open_ = true;
}

void DosFile::BlockRead(void* buffer, std::uint32_t count, Where where) {
  // A short count, such as 40 of 128 bytes at end of file, becomes error 100 even when DOS
  // reported no error.
  if (BlockReadSome(buffer, count, where) != count) pc::RaiseRunError(kDiskReadError, where);
}

std::uint32_t DosFile::BlockReadSome(void* buffer, std::uint32_t count, Where where) {
  const auto r = dos_.Read(Handle(where), buffer, count);
  pc::IoCheck(r.error, where);
  return r.value;
}

void DosFile::BlockWrite(const void* buffer, std::uint32_t count, Where where) {
  const auto r = dos_.Write(Handle(where), buffer, count);
  pc::IoCheck(r.error, where);
  if (r.value != count) pc::RaiseRunError(kDiskWriteError, where);
}

void DosFile::Seek(std::uint32_t position, Where where) {
  pc::IoCheck(dos_.Seek(Handle(where), position).error, where);
}

std::uint32_t DosFile::FilePos(Where where) {
  // A seek of zero bytes from the current place moves nothing and returns the position.
  const auto r = dos_.Seek(Handle(where), 0, pc::SeekFrom::kCurrent);
  pc::IoCheck(r.error, where);
  return r.value;
}

std::uint32_t DosFile::FileSize(Where where) {
  const auto r = dos_.FileSize(Handle(where));
  pc::IoCheck(r.error, where);
  return r.value;
}

void DosFile::Truncate(Where where) {
  pc::IoCheck(dos_.Truncate(Handle(where)), where);
}

void DosFile::Close(Where where) {
  const pc::DosHandle h = Handle(where);
  // open_ is cleared before the close is checked, so a failing close still leaves the file marked
  // closed and the destructor does not abandon the handle again.
  open_ = false;
  pc::IoCheck(dos_.Close(h), where);
}

void DosFile::Erase(Where where) {
  // An open file is refused with access-denied without asking DOS.
  if (open_) pc::RaiseRunError(pc::dos_error::kAccessDenied, where);
  pc::IoCheck(dos_.Erase(name_), where);
}

}  // namespace korvane::text
