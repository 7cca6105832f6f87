#pragma once
// The EGA/VGA adapter: four bit planes, the registers the programs write, display
// pages, and the 80 x 25 text screen. (Placeholder until the video model lands.)

#include <cstdint>

#include "pc/profile.h"

namespace pc {

class Video {
 public:
  explicit Video(const MachineProfile& profile) : memory_bytes_(profile.VideoMemoryBytes()) {}
  std::uint32_t MemoryBytes() const { return memory_bytes_; }
  // Bumped on every change a host would have to present.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::uint32_t memory_bytes_;
  std::uint64_t generation_ = 0;
};

}  // namespace pc
