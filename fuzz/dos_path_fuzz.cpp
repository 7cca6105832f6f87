// Resolves arbitrary DOS paths on drive C: (the fuzz folder) and through the
// current directory: no path may name a host file outside its drive's folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_machine.h"

namespace {

bool Inside(const std::string& path, const std::string& folder) {
  return path == folder || path.rfind(folder + "/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  std::filesystem::create_directories(fm.folder + "/sub/deeper");
  pc::Dos& dos = fm.machine->dos();
  dos.ChangeDirectory("SUB");
  std::string path(reinterpret_cast<const char*>(data), size);
  const std::string full = dos.FullPath(path);
  // Only what lands on C: is checked; the other letters are unmapped or Z: (/).
  if (full.size() >= 2 && full[0] == 'C' && full[1] == ':') {
    for (const std::string& name : {path, full}) {
      const auto host = dos.HostPathOf(name);
      if (host && !Inside(*host, fm.folder)) std::abort();
    }
  }
  return 0;
}
