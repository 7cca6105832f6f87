/*
 * Turns host errno values into the DOS codes declared in the header, so each service can report a
 * host failure in DOS terms.
 */
#include "pc/dos/dos_error.h"

#include <cerrno>

namespace pc::dos_error {

bool DiskFull(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// Disk-full errnos give the run time's code 101 rather than a DOS service code. Any errno not
// listed falls back on the direction of the transfer, so EIO gives 29 when writing and 30 when
// reading.
std::uint16_t FromErrno(int err, bool writing) {
  switch (err) {
    case 0:
      return kNone;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kNotEnoughMemory;
    case ENOEXEC:
      return kInvalidFormat;
    case EXDEV:
      return kNotSameDevice;
    case EEXIST:
    case ENOTEMPTY:
      return kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    case EINVAL:
    case ESPIPE:
      return kSeekError;
    default:
      return writing ? kWriteFault : kReadFault;
  }
}

}  // namespace pc::dos_error
