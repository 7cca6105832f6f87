#include "base/config.h"

#include <algorithm>

#include "base/shell_texts.h"
#include "base/text/file_ops.h"
#include "base/text/text_ops.h"
#include "base/virus_file.h"

namespace korvane {

Config::Config(pc::Machine& machine) : machine_(machine), file_(machine.dos()) {}

void Config::OpenConfigFile() {
  file_.Assign(ConfigPath());
  file_.Reset(pc::OpenMode::kReadWrite);
}

void Config::CloseConfigFile() {
  file_.Close();
}

void Config::ReadConfigHeader() {
  file_.Seek(0);
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  const std::uint32_t got = file_.BlockReadSome(bytes.data(), kConfigRecordSize);
  Record = text::FromBytes<ConfigRecord>(bytes);
  ConfigObsolete = got < kConfigRecordSize || Record.Signature != ExpectedSignature;
}

void Config::WriteConfigHeader() {
  file_.Seek(0);
  const auto bytes = text::ToBytes(Record);
  file_.BlockWrite(bytes.data(), kConfigRecordSize);
}

void Config::SaveConfig(bool show_status) {
  if (show_status && save_status_display_) save_status_display_();
  OpenConfigFile();
  WriteConfigHeader();
  CloseConfigFile();
  ConfigChanged = false;
}

void Config::LocatePrograms(std::string_view search_path) {
  pc::Dos& dos = machine_.dos();
  const std::string program_dir = Record.ProgramDir.str();
  // Program files need only be readable.
  const auto locate = [&](const auto& name) {
    const std::string n = name.str();
    if (text::FileReadable(dos, program_dir + n)) return program_dir;
    return text::ProgramDirectory(dos, search_path, n, text::FileReadable);
  };
  ScanProgramDir = locate(Record.ScanProgram);
  NetScanProgramDir = locate(Record.NetScanProgram);
  CleanProgramDir = locate(Record.CleanProgram);
}

std::string Config::ConfigFileNameFor(std::string_view program_path) {
  const auto slash = program_path.find_last_of("/\\:");
  std::string name(slash == std::string_view::npos ? program_path : program_path.substr(slash + 1));
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  // A DOS name: at most 8 characters before the extension, which always stays.
  name = text::Trim(name);
  if (name.size() > 8) name.resize(8);
  return text::UpperCase(name + ".CFG");
}

void Config::LoadConfig(std::string_view program_path, std::string_view search_path,
                        VirusRecord& clean_virus_record) {
  pc::Dos& dos = machine_.dos();
  CommandInterpreter = dos.GetEnv("COMSPEC");
  ConfigDir = text::CurrentDirectory(dos, 0);
  StartDir = ConfigDir;
  ConfigFileName = ConfigFileNameFor(program_path);
  if (!text::FileExists(dos, ConfigPath())) {
    ConfigDir = text::ProgramDirectory(dos, search_path, ConfigFileName);
  }
  // A run killed while it wrote the file leaves its unfinished copy.
  if (std::string note = dos.RemoveStagedLeftovers(ConfigPath()); !note.empty()) {
    StartNotes.push_back(std::move(note));
  }
  // Plain text output already goes through the DOS console here; the lines
  // below and the exit handler's reports rely on that.
  if (text::FileExists(dos, ConfigPath())) {
    machine_.ConsoleWrite(shell_texts::kReadingConfig);
    OpenConfigFile();
    const std::uint32_t size = file_.FileSize();
    ReadConfigHeader();
    if (ConfigObsolete) {
      CloseConfigFile();
      throw pc::Halt{255};
    }
    CloseConfigFile();
    VirusCount = static_cast<std::uint16_t>(
        std::min<std::size_t>((size - kConfigRecordSize) / kVirusRecordSize, 0xFFFF));
    Record.QuickKeyDrives = text::PadRight(Record.QuickKeyDrives.view(), 4);
  } else {
    machine_.ConsoleWrite(shell_texts::kCreatingConfig);
    // The new file appears under its name only once it is complete.
    file_.Assign(ConfigPath());
    file_.RewriteStaged(pc::NewFileAccess::kOwnerOnly);  // it holds the password
    if (CreateForHome) {
      // Every run's report collects in the data folder, the start folder.
      const std::string report = StartDir + "SCAN.REP";
      Record =
          HomeConfigRecord(report.size() <= Record.ScanReportFile.capacity() ? report : "SCAN.REP");
    }
    Record.Signature = ExpectedSignature;
    Record.ProgramDir =
        text::ProgramDirectory(dos, search_path, Record.ScanProgram.view(), text::FileReadable);
    WriteConfigHeader();
    WriteBuiltInVirusList(file_);
    VirusCount = BuiltInVirusCount;
    CloseConfigFile();
  }
  LocatePrograms(search_path);
  // A Clean Up virus outside the list leaves the record empty instead of
  // stopping every start with a read error.
  const std::uint16_t clean = Record.CleanVirusNumber;
  clean_virus_record = VirusRecord{};
  if (clean >= 1 && clean <= VirusCount) {
    OpenConfigFile();
    ReadVirusRecord(file_, clean, clean_virus_record);
    CloseConfigFile();
  }
  // With no local drive, the current drive is offered first.
  ScanDrive = Record.LocalDrives.empty() ? dos.CurrentDrive() : Record.LocalDrives[0];
  SaverDelay = Record.SaverMinutes;
}

}  // namespace korvane
