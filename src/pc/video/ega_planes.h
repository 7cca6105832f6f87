#pragma once
// The EGA's display memory as the CPU sees it at segment A000h: four bit planes,
// the Sequencer's map mask (which planes a CPU write reaches) and the Graphics
// Controller's read map select (which plane a CPU read returns). Write mode 0 with
// no rotation, set/reset or logic function: the programs use nothing else.

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

class EgaPlanes {
 public:
  // `plane_bytes`: 65536 on a 256 KB adapter, 16384 on a 64 KB one.
  explicit EgaPlanes(std::uint32_t plane_bytes);

  std::uint32_t PlaneBytes() const { return plane_bytes_; }

  // Sequencer register 2 (bits 0..3) and Graphics Controller register 4 (bits 0..1).
  void SetMapMask(std::uint8_t mask) { map_mask_ = mask & 0x0F; }
  void SetReadMap(std::uint8_t plane) { read_map_ = plane & 0x03; }
  std::uint8_t MapMask() const { return map_mask_; }
  std::uint8_t ReadMap() const { return read_map_; }

  // A CPU access at A000:offset (A800:x is offset 8000h + x). Offsets beyond the
  // installed memory read as FFh and drop writes, as on an adapter without them.
  std::uint8_t CpuRead(std::uint32_t offset) const;
  void CpuWrite(std::uint32_t offset, std::uint8_t value);

  // A string move (rep movsb) within display memory: each byte is read from the
  // read plane and written to every plane in the map mask, first byte first.
  void CpuMove(std::uint32_t to, std::uint32_t from, std::uint32_t count);

  // Direct plane access for the graphics library and the presentation, bypassing
  // the registers; out-of-range offsets behave as above.
  std::uint8_t PlaneByte(int plane, std::uint32_t offset) const;
  void SetPlaneByte(int plane, std::uint32_t offset, std::uint8_t value);

  // The colour index of one pixel of the 640-pixel-wide layout starting at `base`.
  std::uint8_t Pixel(std::uint32_t base, int x, int y) const;
  // Writes a colour index under a bit mask of one byte (every plane, ignoring the
  // map mask: the library programs the registers itself).
  void SetBits(std::uint32_t offset, std::uint8_t bit_mask, std::uint8_t colour);

  void Clear();
  // Counts writes, so presenters notice changes.
  std::uint64_t Changes() const { return changes_; }

 private:
  std::uint32_t plane_bytes_;
  std::array<std::vector<std::uint8_t>, 4> planes_;
  std::uint8_t map_mask_ = 0x0F;
  std::uint8_t read_map_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace pc
