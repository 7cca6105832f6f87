#pragma once
// The machine the programs believe they run on: adapter, DOS version, expanded
// memory and (for tests) the free space of drives. Chosen by host options.

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// Adapters as the graphics library's detection names them.
enum class Adapter { kVga, kEga, kEga64, kEgaMono, kCga, kMda, kHercules, kMcga };

struct MachineProfile {
  Adapter adapter = Adapter::kVga;
  std::uint8_t dos_major = 6;
  std::uint8_t dos_minor = 22;
  bool ems_present = true;
  std::uint16_t ems_pages = 64;  // 16 KB pages free in the expanded-memory manager
  std::optional<std::uint64_t> free_bytes;  // free space reported for every drive (tests)

  // Display memory of the adapter in bytes (EGA information call).
  std::uint32_t VideoMemoryBytes() const;
};

// Parses a --machine name; nullopt when unknown.
std::optional<Adapter> AdapterFromName(const std::string& name);

}  // namespace pc
