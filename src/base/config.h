#pragma once
// The configuration module: the ConfigRecord held in memory for the whole run,
// the values kept with it, and the configuration file KORVANE.CFG (the record,
// then the virus records). The file is opened and closed around every operation.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/config_record.h"
#include "base/text/dos_file.h"
#include "base/virus_record.h"
#include "pc/machine.h"

namespace korvane {

class Config {
 public:
  explicit Config(pc::Machine& machine);

  ConfigRecord Record = DefaultConfigRecord();

  // Kept with the record, not stored.
  std::string ConfigDir;  // folder of the file, "\" at the end when not empty
  std::string StartDir;   // the current directory at start-up, where outside programs start
  std::string ConfigFileName = "KORVANE.CFG";  // replaced at start-up from the program's name
  std::array<char, 8> ExpectedSignature{};     // the message table's signature
  std::string ScanProgramDir, NetScanProgramDir, CleanProgramDir;
  // A file created at start-up gets the settings of a Linux home instead of the
  // defaults (the shell works in the user's data folder).
  bool CreateForHome = false;
  bool ConfigChanged = false;
  bool ConfigObsolete = false;
  std::uint16_t VirusCount = 0;
  std::string CommandInterpreter;  // COMSPEC
  // Lines the start has for the user, shown with the start-up lines: a copy a
  // killed save left beside KORVANE.CFG or KORVANE.VLT that was not put back.
  std::vector<std::string> StartNotes;
  char ScanDrive = 'C';          // drive offered first by the scan and Clean Up dialogs
  std::uint16_t SaverDelay = 0;  // minutes

  pc::Machine& machine() { return machine_; }
  std::string ConfigPath() const { return ConfigDir + ConfigFileName; }
  // The open configuration file; the virus records are read and written through it.
  text::DosFile& File() { return file_; }

  void OpenConfigFile();
  void CloseConfigFile();
  // Reads the record from the open file; a short or foreign header sets ConfigObsolete.
  void ReadConfigHeader();
  void WriteConfigHeader();

  // Writes the record over the file's header; clears ConfigChanged. With
  // `show_status` the status display (installed by the screen) runs first.
  void SaveConfig(bool show_status);
  void SetSaveStatusDisplay(std::function<void()> display) {
    save_status_display_ = std::move(display);
  }

  // The directory of each outside program: ProgramDir when the program is
  // there, else where the search path finds it.
  void LocatePrograms(std::string_view search_path);

  // The start-up step: finds, reads or creates the file. `program_path` is the
  // shell's own program file, `search_path` the DOS PATH; the virus chosen for
  // Clean Up is read into `clean_virus_record`. Ends the program with exit code
  // 255 when the file is refused.
  void LoadConfig(std::string_view program_path, std::string_view search_path,
                  VirusRecord& clean_virus_record);

  // "KORVANE.CFG" from a program path such as "/usr/bin/korvane".
  static std::string ConfigFileNameFor(std::string_view program_path);

 private:
  pc::Machine& machine_;
  text::DosFile file_;
  std::function<void()> save_status_display_;
};

}  // namespace korvane
