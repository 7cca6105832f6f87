#pragma once
// DOS error codes as the services report them, and the run time's codes for a
// short read or write.

#include <cstdint>

namespace pc::dos_error {

inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kInvalidFunction = 1;
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kNotEnoughMemory = 8;
inline constexpr std::uint16_t kInvalidFormat = 11;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kNotSameDevice = 17;
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kSeekError = 25;
inline constexpr std::uint16_t kWriteFault = 29;
inline constexpr std::uint16_t kReadFault = 30;
inline constexpr std::uint16_t kFileExists = 80;

// The run time's file input/output errors.
inline constexpr std::uint16_t kDiskReadError = 100;   // a record read that got fewer bytes
inline constexpr std::uint16_t kDiskWriteError = 101;  // a short write, a full disk
inline constexpr std::uint16_t kFileNotOpen = 103;

// The DOS code for a host errno; `writing` tells a failed write from a failed read.
std::uint16_t FromErrno(int err, bool writing = false);
// A host errno that says the disk (or the user's share of it) is full.
bool DiskFull(int err);

}  // namespace pc::dos_error
