// Reads an arbitrary file as the shell's configuration file: the header check,
// the record count, the quick-key padding, the program search with the stored
// folder, and the read of the chosen Clean Up record must never crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "base/message_table.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  fm.WriteFile("KORVANE.CFG", data, size);
  korvane::Config config(*fm.machine);
  const std::string_view signature = korvane::MessageSignature();
  std::copy(signature.begin(), signature.end(), config.ExpectedSignature.begin());
  korvane::VirusRecord clean{};
  try {
    config.LoadConfig("/usr/bin/korvane", "C:\\", clean);
  } catch (const pc::Halt&) {
    // A refused file ends the program; nothing more to check.
  } catch (const pc::RunError&) {
    // A file error ends the program through the run-time error screen.
  }
  return 0;
}
