#pragma once
// Where screens and window backgrounds are kept while covered: spare display
// memory, expanded memory or the swap file KORVANE.SWP, chosen once at start-up.

#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace korvane {

enum class BufferPlace : std::uint8_t {
  kVideoMemory = 1,
  kExpandedMemory = 2,
  kSwapFile = 3,
  kNone = 4,  // start-up stops: "Insufficient memory for video buffering"
};

inline constexpr std::uint32_t kSwapFileBytes = 131072;
inline constexpr std::uint16_t kExpandedPages = 8;

// The buffer module's state.
struct BufferPlaceState {
  BufferPlace Place = BufferPlace::kNone;
  bool ExpandedReady = false;
  std::uint16_t PageFrame = 0;               // segment of the expanded-memory page frame
  std::uint16_t ExpandedHandle = 0;          // 8 pages = 128 KB
  std::string SwapFileName = "KORVANE.SWP";  // a full path once created
  bool SwapFileCreated = false;
};

// The video BIOS's EGA information: the memory code (0 = 64 KB .. 3 = 256 KB);
// an adapter without the call leaves the register as it was (10h).
std::uint8_t EgaMemoryCode(pc::Machine& machine);

// Display memory of 192 KB or more, else expanded memory, else the swap file
// when the current drive has 131072 bytes free, else none.
void ChooseBufferPlace(pc::Machine& machine, BufferPlaceState& state);
// Finds the manager and takes 8 pages; ExpandedReady tells whether it worked.
void InitExpandedMemory(pc::Machine& machine, BufferPlaceState& state);
// Maps logical pages 4*half .. 4*half+3 to physical pages 0..3.
void MapExpandedHalf(pc::Machine& machine, const BufferPlaceState& state, int half);
// Gives the pages back (at the end of the run).
void ReleaseExpandedMemory(pc::Machine& machine, BufferPlaceState& state);
// KORVANE.SWP of 131072 bytes in the current directory, its name made a full path.
void CreateSwapFile(pc::Machine& machine, BufferPlaceState& state);
// Exit step: erases the swap file when there is one.
void RemoveSwapFile(pc::Machine& machine, BufferPlaceState& state);

}  // namespace korvane
