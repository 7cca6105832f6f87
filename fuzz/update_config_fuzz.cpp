// Reads an arbitrary file as a configuration file of any layout, as the update
// utility does: the current and older binary layouts and the text layout with
// its variants must convert or fail only through a run-time error.

#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"
#include "update/config_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  fm.WriteFile("KORVANE.CFG", data, size);
  korvane::update::ConfigConversion state;
  try {
    korvane::update::LoadConfiguration(fm.machine->dos(), "C:\\KORVANE.CFG", state);
  } catch (const pc::RunError&) {
    // A short binary header ends the program through the run-time error report.
  }
  return 0;
}
