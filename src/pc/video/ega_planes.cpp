/*
 * Holds four planes of plane_bytes_ bytes each. CPU reads, writes and string moves go through the
 * read map and the map mask, while PlaneByte, SetPlaneByte, Pixel and SetBits reach the planes
 * directly. Writes increment changes_ so that presenters can tell when the memory changed.
 */
#include "pc/video/ega_planes.h"

#include <algorithm>
#include <cstring>

namespace pc {

EgaPlanes::EgaPlanes(std::uint32_t plane_bytes) : plane_bytes_(plane_bytes) {
  for (auto& p : planes_) p.assign(plane_bytes_, 0);
}

std::uint8_t EgaPlanes::CpuRead(std::uint32_t offset) const {
  return PlaneByte(read_map_, offset);
}

void EgaPlanes::CpuWrite(std::uint32_t offset, std::uint8_t value) {
  // A write beyond installed memory is dropped and is not counted as a change.
  if (offset >= plane_bytes_) return;
  for (int k = 0; k < 4; ++k) {
    if (map_mask_ & (1u << k)) planes_[k][offset] = value;
  }
  ++changes_;
}

void EgaPlanes::CpuMove(std::uint32_t to, std::uint32_t from, std::uint32_t count) {
  // When either range runs past memory, the move goes byte by byte through CpuRead and CpuWrite,
  // so reads out of range give FFh and writes out of range are dropped.
  if (to + count > plane_bytes_ || from + count > plane_bytes_) {
    for (std::uint32_t i = 0; i < count; ++i) CpuWrite(to + i, CpuRead(from + i));
    return;
  }
  std::uint8_t* const source = planes_[read_map_].data() + from;
  const bool writes_read_plane = (map_mask_ & (1u << read_map_)) != 0;
  // The source is the read plane, so when that plane is written and the target overlaps above the
  // source, later source bytes are already overwritten. From 0 to 1 with count 3 and byte A at 0,
  // offsets 1..3 all become A.
  if (writes_read_plane && to > from && to < from + count) {
    // A move up in memory onto itself repeats bytes, as the CPU's byte moves do.
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t value = source[i];
      for (int k = 0; k < 4; ++k) {
        if (map_mask_ & (1u << k)) planes_[k][to + i] = value;
      }
    }
  } else {
    // The other planes first, while the read plane still holds the source bytes.
    for (int k = 0; k < 4; ++k) {
      if (k != read_map_ && (map_mask_ & (1u << k))) {
        // memcpy is enough here because these planes are distinct from the source plane.
        std::memcpy(planes_[k].data() + to, source, count);
      }
    }
    // memmove handles a target that overlaps below the source.
    if (writes_read_plane) std::memmove(planes_[read_map_].data() + to, source, count);
  }
  ++changes_;
}

std::uint8_t EgaPlanes::PlaneByte(int plane, std::uint32_t offset) const {
  // plane & 3 keeps any plane number inside the four planes.
  return offset < plane_bytes_ ? planes_[plane & 3][offset] : 0xFF;
}

void EgaPlanes::SetPlaneByte(int plane, std::uint32_t offset, std::uint8_t value) {
  if (offset >= plane_bytes_) return;
  planes_[plane & 3][offset] = value;
  ++changes_;
}

std::uint8_t EgaPlanes::Pixel(std::uint32_t base, int x, int y) const {
  // Each row takes 80 bytes (640 pixels / 8). Example: x = 13, y = 2 reads byte base + 161 at bit
  // 7 - 5 = 2.
  const std::uint32_t offset = base + static_cast<std::uint32_t>(y * 80 + x / 8);
  if (offset >= plane_bytes_) return 0;
  const int bit = 7 - (x & 7);
  std::uint8_t colour = 0;
  for (int k = 0; k < 4; ++k)
    colour |= static_cast<std::uint8_t>(((planes_[k][offset] >> bit) & 1) << k);
  return colour;
}

void EgaPlanes::SetBits(std::uint32_t offset, std::uint8_t bit_mask, std::uint8_t colour) {
  if (offset >= plane_bytes_) return;
  for (int k = 0; k < 4; ++k) {
    std::uint8_t& b = planes_[k][offset];
    // Each plane sets the masked bits when its bit of the colour is 1 and clears them when it is
    // 0.
    b = static_cast<std::uint8_t>((colour & (1u << k)) ? (b | bit_mask) : (b & ~bit_mask));
  }
  ++changes_;
}

void EgaPlanes::Clear() {
  for (auto& p : planes_) std::fill(p.begin(), p.end(), std::uint8_t{0});
  // Clearing also restores the map mask to all planes and the read map to plane 0.
  map_mask_ = 0x0F;
  read_map_ = 0;
  ++changes_;
}

}  // namespace pc
