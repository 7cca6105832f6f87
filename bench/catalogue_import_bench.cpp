// Importing a large generated catalogue (15000 entries in random name order),
// against plain line reading of the same file in the same run. The import's
// pauses are left out: they are time the user waits, not work.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/text/dos_file.h"
#include "pc/host/null_host.h"
#include "pc/machine.h"
#include "update/text_lines.h"
#include "update/virus_import.h"

namespace {

struct NoProgress : korvane::update::ImportProgress {
  void ShowCount(unsigned) override {}
  void ShowImportedName(std::string_view) override {}
  void Pause(unsigned) override {}
};

struct Fixture {
  Fixture() {
    // A folder of its own: a fixed name could be someone else's (or a link).
    std::string name =
        (std::filesystem::temp_directory_path() / "korvane-bench-import-XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    folder = name;
    std::mt19937 rng(7);
    std::string text = "catalogue\r\n  V V V\r\nheader\r\n";
    for (int i = 0; i < 15000; ++i) {
      char line[128];
      std::snprintf(
          line, sizeof line, "%-27s%-12s%-20s%-11s%s\r\n",
          ("Virus" + std::to_string(rng() % 1000000) + " [V" + std::to_string(i % 999) + "]")
              .c_str(),
          "CLEAN-UP", "X . X X", "1024", "B D P");
      text += line;
    }
    text += "Total\r\n";
    std::FILE* f = std::fopen((folder + "/VIRLIST.TXT").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    pc::DosSetup setup;
    setup.start_folder = folder;
    machine =
        std::make_unique<pc::Machine>(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host, setup);
  }
  ~Fixture() {
    machine.reset();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  pc::NullHost host;
  std::unique_ptr<pc::Machine> machine;
};

// The baseline: every line of the catalogue read through the same text reader.
void BM_CatalogueLineReading(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    korvane::text::DosFile file(fx.machine->dos());
    file.Assign("C:\\VIRLIST.TXT");
    file.Reset(pc::OpenMode::kRead);
    korvane::update::TextLineReader in(file);
    std::size_t lines = 0;
    while (in.ReadLine()) ++lines;
    file.Close();
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_CatalogueLineReading)->Unit(benchmark::kMillisecond);

void BM_CatalogueImport(benchmark::State& state) {
  Fixture fx;
  NoProgress progress;
  for (auto _ : state) {
    korvane::update::VirusImport import;
    korvane::text::DosFile scratch(fx.machine->dos());
    scratch.Assign("C:\\KORVANE.$$$");
    scratch.Rewrite();
    import.ImportVirusList(fx.machine->dos(), "C:\\VIRLIST.TXT", scratch, {}, progress);
    scratch.Close();
    benchmark::DoNotOptimize(import.ImportedCount);
  }
}
BENCHMARK(BM_CatalogueImport)->Unit(benchmark::kMillisecond);

}  // namespace
