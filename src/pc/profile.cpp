/*
 * Maps adapters to display memory and parses --machine names against a fixed table.
 */
#include "pc/profile.h"

namespace pc {

std::uint32_t MachineProfile::VideoMemoryBytes() const {
  switch (adapter) {
    case Adapter::kEga64:
      return 64 * 1024;
    case Adapter::kEgaMono:
    case Adapter::kEga:
    case Adapter::kVga:
      return 256 * 1024;
    // Adapters not listed, such as CGA or MDA, report 64 KB, as the smaller EGA does.
    default:
      return 64 * 1024;
  }
}

std::optional<Adapter> AdapterFromName(const std::string& name) {
  struct Entry {
    const char* name;
    Adapter adapter;
  };
  static constexpr Entry kNames[] = {
      {"vga", Adapter::kVga},         {"ega", Adapter::kEga},   {"ega64", Adapter::kEga64},
      {"egamono", Adapter::kEgaMono}, {"cga", Adapter::kCga},   {"mda", Adapter::kMda},
      {"hercules", Adapter::kHercules}, {"mcga", Adapter::kMcga}};
  for (const auto& e : kNames) {
    // Matching is exact and case-sensitive: "VGA" gives nullopt.
    if (name == e.name) return e.adapter;
  }
  return std::nullopt;
}

}  // namespace pc
