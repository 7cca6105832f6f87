/*
 * Keeps the expanded-memory state: each handle in handles_ owns a vector of zero-filled 16 KB
 * pages, and mapped_ records which handle's logical page each of the four physical pages shows.
 * Allocate, Map and Deallocate change that state and return the status byte, while ReadFrame and
 * WriteFrame reach the bytes through MappedPage. Without a manager in the profile, functions 41h
 * to 45h report kInternalError and nothing is ever mapped.
 */
#include "pc/ems/ems.h"

#include <algorithm>
#include <cstring>

namespace pc {

using namespace ems_status;

// free_pages_ is initialised from total_pages_, which works because it is declared after it;
// without a manager both start at zero.
Ems::Ems(const MachineProfile& profile)
    : present_(profile.ems_present),
      total_pages_(profile.ems_present ? profile.ems_pages : 0),
      free_pages_(total_pages_) {}

std::array<char, 8> Ems::DriverName() const {
  if (!present_) return {};
  return {'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};
}

EmsResult<std::uint16_t> Ems::GetPageFrame() const {
  if (!present_) return {kInternalError, 0};
  return {kOk, kFrameSegment};
}

EmsResult<Ems::PageCounts> Ems::GetPageCounts() const {
  if (!present_) return {kInternalError, {}};
  return {kOk, {free_pages_, total_pages_}};
}

EmsResult<std::uint16_t> Ems::Allocate(std::uint16_t pages) {
  if (!present_) return {kInternalError, 0};
  if (pages == 0) return {kZeroPages, 0};
  // The total is checked before the free count, so a request no deallocation could satisfy is told
  // apart from one that only lacks free pages.
  if (pages > total_pages_) return {kMoreThanTotal, 0};
  if (pages > free_pages_) return {kMoreThanFree, 0};
  if (handles_.size() >= kMaxHandles) return {kNoMoreHandles, 0};
  // Handle 0 belongs to the system; programs get handles from 1.
  std::uint16_t handle = 1;
  while (handles_.count(handle)) ++handle;
  auto& owned = handles_[handle];
  for (std::uint16_t i = 0; i < pages; ++i) {
    owned.push_back(std::make_unique<Page>());
    owned.back()->fill(0);
  }
  // Cannot wrap below zero: `pages` was checked against free_pages_ above.
  free_pages_ = static_cast<std::uint16_t>(free_pages_ - pages);
  return {kOk, handle};
}

std::uint8_t Ems::Map(std::uint16_t handle, std::uint16_t logical, std::uint8_t physical) {
  if (!present_) return kInternalError;
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return kInvalidHandle;
  if (physical >= kPhysicalPages) return kPhysicalPageOutOfRange;
  if (logical >= it->second.size()) return kLogicalPageOutOfRange;
  // Replaces whatever the physical page showed; nothing stops one logical page from appearing at
  // several physical pages at once.
  mapped_[physical] = Mapping{handle, logical};
  return kOk;
}

std::uint8_t Ems::Deallocate(std::uint16_t handle) {
  if (!present_) return kInternalError;
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return kInvalidHandle;
  // Mappings of this handle are cleared before its pages are erased, so MappedPage never looks up
  // a handle that is gone.
  for (auto& m : mapped_) {
    if (m && m->handle == handle) m.reset();
  }
  free_pages_ = static_cast<std::uint16_t>(free_pages_ + it->second.size());
  handles_.erase(it);
  return kOk;
}

Ems::Page* Ems::MappedPage(std::size_t physical) const {
  const auto& m = mapped_[physical];
  if (!m) return nullptr;
  return handles_.at(m->handle)[m->logical].get();
}

void Ems::ReadFrame(std::size_t offset, void* out, std::size_t count) const {
  auto* dst = static_cast<std::uint8_t*>(out);
  // The copy is split at physical page boundaries: offset 16380 and count 10 copy 4 bytes from
  // page 0 at 16380, then 6 from page 1 at 0. Bytes past the frame's end are left untouched in
  // `out`.
  while (count > 0 && offset < kFrameBytes) {
    const std::size_t physical = offset / kPageBytes;
    const std::size_t within = offset % kPageBytes;
    const std::size_t n = std::min(count, kPageBytes - within);
    if (const Page* page = MappedPage(physical)) {
      std::memcpy(dst, page->data() + within, n);
    } else {
      std::memset(dst, 0xFF, n);
    }
    dst += n;
    offset += n;
    count -= n;
  }
}

void Ems::WriteFrame(std::size_t offset, const void* in, std::size_t count) {
  const auto* src = static_cast<const std::uint8_t*>(in);
  while (count > 0 && offset < kFrameBytes) {
    const std::size_t physical = offset / kPageBytes;
    const std::size_t within = offset % kPageBytes;
    const std::size_t n = std::min(count, kPageBytes - within);
    // A write to an unmapped page is dropped, but `src` still advances so the following page gets
    // the right bytes.
    if (Page* page = MappedPage(physical)) std::memcpy(page->data() + within, src, n);
    src += n;
    offset += n;
    count -= n;
  }
}

}  // namespace pc
