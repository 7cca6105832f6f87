#pragma once
// The expanded-memory manager (interrupt 67h), present or absent by profile: a
// page frame of four 16 KB physical pages above the video memory, into which
// logical pages of allocated handles are mapped. Functions 41h to 45h as the
// programs call them; each reports the manager's status byte (0 for success).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "pc/profile.h"

namespace pc {

namespace ems_status {
inline constexpr std::uint8_t kOk = 0x00;
inline constexpr std::uint8_t kInternalError = 0x80;  // also: no manager at all
inline constexpr std::uint8_t kInvalidHandle = 0x83;
inline constexpr std::uint8_t kNoMoreHandles = 0x85;
inline constexpr std::uint8_t kMoreThanTotal = 0x87;
inline constexpr std::uint8_t kMoreThanFree = 0x88;
inline constexpr std::uint8_t kZeroPages = 0x89;
inline constexpr std::uint8_t kLogicalPageOutOfRange = 0x8A;
inline constexpr std::uint8_t kPhysicalPageOutOfRange = 0x8B;
}  // namespace ems_status

template <class T>
struct EmsResult {
  std::uint8_t status = ems_status::kOk;
  T value{};
  bool ok() const { return status == ems_status::kOk; }
};

class Ems {
 public:
  static constexpr std::size_t kPageBytes = 16384;
  static constexpr std::uint8_t kPhysicalPages = 4;
  static constexpr std::size_t kFrameBytes = kPageBytes * kPhysicalPages;
  static constexpr std::uint16_t kFrameSegment = 0xE000;
  static constexpr std::size_t kMaxHandles = 255;

  explicit Ems(const MachineProfile& profile);

  // The eight bytes at offset 10 of the interrupt 67h handler's segment: the
  // driver's device name "EMMXXXX0" when a manager is present, zeros otherwise.
  std::array<char, 8> DriverName() const;

  // 41h: the segment of the page frame.
  EmsResult<std::uint16_t> GetPageFrame() const;
  // 42h: unallocated and total pages.
  struct PageCounts {
    std::uint16_t free = 0;
    std::uint16_t total = 0;
  };
  EmsResult<PageCounts> GetPageCounts() const;
  // 43h: a handle owning `pages` logical pages.
  EmsResult<std::uint16_t> Allocate(std::uint16_t pages);
  // 44h: logical page `logical` of `handle` appears at physical page `physical`.
  std::uint8_t Map(std::uint16_t handle, std::uint16_t logical, std::uint8_t physical);
  // 45h: gives the handle's pages back.
  std::uint8_t Deallocate(std::uint16_t handle);

  // The page frame as the processor sees it (offset 0 .. 65535). Bytes of a
  // physical page with nothing mapped read as 0xFF and writes to it are lost.
  void ReadFrame(std::size_t offset, void* out, std::size_t count) const;
  void WriteFrame(std::size_t offset, const void* in, std::size_t count);

 private:
  using Page = std::array<std::uint8_t, kPageBytes>;
  struct Mapping {
    std::uint16_t handle = 0;
    std::uint16_t logical = 0;
  };
  Page* MappedPage(std::size_t physical) const;

  bool present_;
  std::uint16_t total_pages_;
  std::uint16_t free_pages_;
  std::map<std::uint16_t, std::vector<std::unique_ptr<Page>>> handles_;
  std::array<std::optional<Mapping>, kPhysicalPages> mapped_{};
};

}  // namespace pc
