// Reads an arbitrary file as the scanner's virus catalogue with every filter
// setting: the columns, the sorted insertion and the scratch file must never crash.

#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"
#include "update/virus_import.h"

namespace {
struct NoProgress : korvane::update::ImportProgress {
  void ShowCount(unsigned) override {}
  void ShowImportedName(std::string_view) override {}
  void Pause(unsigned) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  fm.WriteFile("VIRLIST.TXT", data, size);
  NoProgress progress;
  for (const bool all : {false, true}) {
    korvane::update::VirusImport import;
    korvane::text::DosFile scratch(fm.machine->dos());
    scratch.Assign("C:\\KORVANE.$$$");
    scratch.Rewrite();
    import.ImportVirusList(fm.machine->dos(), "C:\\VIRLIST.TXT", scratch, {all, all}, progress);
    korvane::ConfigRecord header = korvane::DefaultConfigRecord();
    header.CleanVirusNumber = 40;
    import.WriteNewVirusList(fm.machine->dos(), "C:\\KORVANE.CFG", header, "A", scratch, progress);
    scratch.Close();
  }
  return 0;
}
