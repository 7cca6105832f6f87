/*
 * Each input gets its own machine on its own folder: the constructor makes a unique temporary
 * folder and starts a machine whose DOS setup begins there, WriteFile puts the input's bytes into
 * that folder, and the destructor drops the machine before deleting the folder.
 */
#pragma once
// A fresh machine on a fresh temporary folder for every fuzz input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "pc/host/null_host.h"
#include "pc/machine.h"

namespace korvane::fuzz {

struct FuzzMachine {
  FuzzMachine() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in tmpl's own buffer with a unique name; no input can run
    // without the folder.
    if (!mkdtemp(tmpl.data())) std::abort();
    folder = tmpl;
    pc::DosSetup setup;
    setup.start_folder = folder;
    machine =
        std::make_unique<pc::Machine>(pc::MachineProfile{}, pc::Clock(pc::DateTime{}), host, setup);
  }
  ~FuzzMachine() {
    // The machine goes first, then the folder. The error_code overload keeps a failed removal from
    // throwing out of a destructor.
    machine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!f) std::abort();
    // A zero size writes nothing, which leaves an empty file.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  std::string folder;
  // Declared before machine, so host is built before it and destroyed after it.
  pc::NullHost host;
  std::unique_ptr<pc::Machine> machine;
};

}  // namespace korvane::fuzz
