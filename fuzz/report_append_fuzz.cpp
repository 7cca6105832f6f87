// Appends an arbitrary temporary report to a report file, twice: the entries
// land whole, no line is longer than 80 characters, and the temporary file goes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_machine.h"
#include "scan/report_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::FuzzMachine fm;
  const pc::DateTime start{};
  for (int run = 0; run < 2; ++run) {
    fm.WriteFile("KORVANE.TMP", data, size);
    if (korvane::AppendReport(fm.machine->dos(), "REPORT.TXT", "C:\\KORVANE.TMP", start) != 0) {
      std::abort();
    }
    if (std::filesystem::exists(fm.folder + "/KORVANE.TMP")) std::abort();
  }
  std::ifstream in(fm.folder + "/REPORT.TXT", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report[i] != '\n') continue;
    if (i - line_start > 81) std::abort();  // 80 characters and the CR
    line_start = i + 1;
  }
  if (line_start != report.size()) std::abort();  // every line ends
  return 0;
}
