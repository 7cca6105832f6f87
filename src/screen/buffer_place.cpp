/*
 * Picks and manages the store for covered screen areas. ChooseBufferPlace tries display memory,
 * then expanded memory through InitExpandedMemory, then free disk space, and records the choice in
 * BufferPlaceState. The other calls act on that state: the swap-file calls do nothing unless the
 * swap file was chosen, and the expanded-memory calls do nothing unless ExpandedReady is set.
 */
#include "screen/buffer_place.h"

#include <vector>

#include "base/text/dos_file.h"

namespace korvane {

std::uint8_t EgaMemoryCode(pc::Machine& machine) {
  switch (machine.profile().adapter) {
    case pc::Adapter::kEga:
    case pc::Adapter::kEga64:
    case pc::Adapter::kEgaMono:
    case pc::Adapter::kVga: {
      // The code is the number of 64 KB blocks minus one: 256 KB gives 4 blocks and code 3. The
      // blocks == 0 case keeps the code from wrapping below 0.
      const std::uint32_t blocks = machine.video().MemoryBytes() / 65536;
      return static_cast<std::uint8_t>(blocks == 0 ? 0 : blocks - 1);
    }
    default:
      return 0x10;
  }
}

void ChooseBufferPlace(pc::Machine& machine, BufferPlaceState& state) {
  state.Place = BufferPlace::kNone;
  // Code 2 or more is wanted here, which is 192 KB or more of display memory.
  if (EgaMemoryCode(machine) > 1) {
    state.Place = BufferPlace::kVideoMemory;
    return;
  }
  InitExpandedMemory(machine, state);
  if (state.ExpandedReady) {
    state.Place = BufferPlace::kExpandedMemory;
    return;
  }
  const auto free = machine.dos().FreeSpace(0);
  if (free.ok() && free.value >= kSwapFileBytes) state.Place = BufferPlace::kSwapFile;
}

void InitExpandedMemory(pc::Machine& machine, BufferPlaceState& state) {
  state.ExpandedReady = false;
  pc::Ems& ems = machine.ems();
  const auto name = ems.DriverName();
  if (std::string_view(name.data(), name.size()) != "EMMXXXX0") return;
  const auto frame = ems.GetPageFrame();
  if (!frame.ok() || frame.value <= 0x9FFF) return;
  state.PageFrame = frame.value;
  const auto counts = ems.GetPageCounts();
  // More than 7 free pages are needed, which covers the 8 pages that Allocate takes.
  if (!counts.ok() || counts.value.free <= 7) return;
  const auto handle = ems.Allocate(kExpandedPages);
  if (!handle.ok()) return;
  state.ExpandedHandle = handle.value;
  state.ExpandedReady = true;
}

void MapExpandedHalf(pc::Machine& machine, const BufferPlaceState& state, int half) {
  if (!state.ExpandedReady) return;
  for (std::uint8_t i = 0; i < 4; ++i) {
    // Half 1 maps logical pages 4..7 to physical pages 0..3, and half 0 maps pages 0..3.
    machine.ems().Map(state.ExpandedHandle, static_cast<std::uint16_t>(4 * half + i), i);
  }
}

void ReleaseExpandedMemory(pc::Machine& machine, BufferPlaceState& state) {
  if (!state.ExpandedReady) return;
  machine.ems().Deallocate(state.ExpandedHandle);
  state.ExpandedReady = false;
}

void CreateSwapFile(pc::Machine& machine, BufferPlaceState& state) {
  if (state.Place != BufferPlace::kSwapFile) return;
  state.SwapFileName = machine.dos().FullPath(state.SwapFileName);
  text::DosFile file(machine.dos());
  file.Assign(state.SwapFileName);
  // One left by a run that was killed goes; whatever else is at the name (a
  // link to someone's file) is not written through.
  machine.dos().Erase(state.SwapFileName);
  file.RewriteNew();
  // This is set as soon as the file exists, so RemoveSwapFile will erase it.
  state.SwapFileCreated = true;
  const std::vector<std::uint8_t> block(16384, 0);
  // 8 blocks of 16384 zero bytes make the 131072 bytes of kSwapFileBytes.
  for (int i = 0; i < 8; ++i)
    file.BlockWrite(block.data(), static_cast<std::uint32_t>(block.size()));
  file.Close();
}

void RemoveSwapFile(pc::Machine& machine, BufferPlaceState& state) {
  if (state.Place != BufferPlace::kSwapFile || !state.SwapFileCreated) return;
  // This is cleared first, so a second call does not erase the file again.
  state.SwapFileCreated = false;
  text::DosFile file(machine.dos());
  file.Assign(state.SwapFileName);
  file.Erase();
}

}  // namespace korvane
