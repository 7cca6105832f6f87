#include "update/config_conversion.h"

#include <array>
#include <cstring>

#include "base/text/dos_file.h"
#include "base/text/text_ops.h"
#include "update/text_lines.h"
#include "update/update_text.h"

namespace korvane::update {
namespace {

constexpr std::string_view kSignature300 = "KV-03.00";
constexpr std::string_view kSignature250 = "KV-02.50";

// One value of the text layout: comment lines (";" first) are skipped, the rest
// of a line from its first ";" is dropped, blanks trimmed, upper case. At the
// end of the text every value is empty.
std::string ReadValueLine(TextLineReader& in) {
  for (;;) {
    const std::optional<std::string> line = in.ReadLine();
    if (!line) return {};
    if (!line->empty() && (*line)[0] == ';') continue;
    std::string value = *line;
    const std::size_t semicolon = value.find(';');
    if (semicolon != std::string::npos) value.resize(semicolon);
    return text::UpperCase(text::Trim(value));
  }
}

bool ReadYesNoLine(TextLineReader& in) {
  const std::string value = ReadValueLine(in);
  return !value.empty() && value[0] == 'Y';
}

// Value lines up to and including the first one with a comma.
int CountSettingsLines(TextLineReader& in) {
  int n = 0;
  while (!in.AtEnd()) {
    ++n;
    if (ReadValueLine(in).find(',') != std::string::npos) break;
  }
  return n;
}

ConfigLoad ConvertTextConfig(pc::Dos& dos, std::string_view path, ConfigConversion& state,
                             const std::function<void()>& between_blocks) {
  text::DosFile file(dos);
  file.Assign(path);
  file.Reset(pc::OpenMode::kRead);
  int n = 0;
  {
    TextLineReader counter(file, between_blocks);
    n = CountSettingsLines(counter);
  }
  if (n <= 30) {
    file.Close();
    return ConfigLoad::kCannotCorrect;
  }
  file.Seek(0);
  TextLineReader in(file, between_blocks);
  ConfigRecord& c = state.UpdateConfig;
  c.Signature = kConfigSignature;
  c.ProgramDir = ReadValueLine(in);
  c.NetworkDrives = "";
  c.NetScanProgram = "NETSCAN.EXE";
  if (n < 35) {
    c.Password = "";
    c.OptionsLocked = false;
    if (n == 31) {
      c.ScanProgram = "SCAN.EXE";
      c.CleanProgram = "CLEAN.EXE";
    } else {
      c.ScanProgram = ReadValueLine(in);
      c.CleanProgram = ReadValueLine(in);
    }
  } else {
    c.ScanProgram = ReadValueLine(in);
    c.CleanProgram = ReadValueLine(in);
    c.Password = ReadValueLine(in);
    c.OptionsLocked = ReadYesNoLine(in);
  }
  c.LocalDrives = ReadValueLine(in);
  c.QuickKeyDrives = text::PadRight(ReadValueLine(in), 2);
  c.ColorSetting =
      static_cast<std::uint16_t>(text::ClampIntoRange(TextToInt(ReadValueLine(in)), 0, 16));
  c.SaverMinutes =
      static_cast<std::uint16_t>(text::ClampIntoRange(TextToInt(ReadValueLine(in)), 0, 60));
  for (std::size_t i = 0; i < 7; ++i) c.ScanSwitches[i] = ReadYesNoLine(in);
  c.ScanSwitches[7] = false;
  c.ScanSwitches[8] = false;
  for (std::size_t i = 9; i < kScanSwitchCount; ++i) c.ScanSwitches[i] = ReadYesNoLine(in);
  // The old sixteenth line was automatic Clean Up; the pause switch is new.
  c.AutoCleanUp = static_cast<bool>(c.ScanSwitches[kScanSwitchCount - 1]);
  c.ScanSwitches[kScanSwitchCount - 1] = true;
  c.ScanOverlayExtensions = ReadValueLine(in);
  c.ScanReportFile = ReadValueLine(in);
  c.ScanVirusDataFile = ReadValueLine(in);
  for (std::size_t i = 0; i < 5; ++i) c.CleanSwitches[i] = ReadYesNoLine(in);
  c.CleanSwitches[5] = true;
  const int clean_number = TextToInt(ReadValueLine(in));
  c.CleanVirusNumber = static_cast<std::uint16_t>(clean_number);
  c.CleanOverlayExtensions = ReadValueLine(in);
  c.CleanReportFile = ReadValueLine(in);
  if (clean_number > 30) {
    // The virus lines follow in list order: the last one read is the selection's.
    std::string line;
    for (int i = 0; i < clean_number; ++i) line = ReadValueLine(in);
    const std::size_t comma = line.find(',');
    state.OldCleanVirusName =
        comma == std::string::npos ? std::string() : text::TrimRight(line.substr(0, comma));
  }
  file.Close();
  return ConfigLoad::kLoaded;
}

}  // namespace

void ReadConfig300(const std::uint8_t* bytes, ConfigRecord& config) {
  std::memcpy(&config, bytes, kConfigRecordSize);
}

void ConvertConfig250(const std::uint8_t* bytes, ConfigRecord& config) {
  auto* out = reinterpret_cast<std::uint8_t*>(&config);
  // Old offset, new offset, width.
  struct Move {
    std::size_t from, to, width;
  };
  constexpr std::array<Move, 8> kMoves = {{
      {8, 8, 273},     // program directory .. local drives
      {281, 308, 3},   // quick-key drives: string[2] into string[4]
      {284, 313, 23},  // password
      {307, 336, 13},  // scanner
      {320, 362, 13},  // disinfector
      {333, 375, 7},   // colour, saver minutes, Clean Up virus, lock
      {340, 382, 15},  // scan switches and automatic Clean Up
      {355, 399, 6},   // Clean Up switches
  }};
  for (const Move& m : kMoves) std::memcpy(out + m.to, bytes + m.from, m.width);
  config.Signature = kConfigSignature;
  config.NetworkDrives = "";
  config.NetScanProgram = "NETSCAN.EXE";
  // Switches 8 and 9 are new: the old switches 8 to 14 and automatic Clean Up
  // move two places up.
  std::memmove(out + 391, out + 389, 8);
  out[389] = 0;
  out[390] = 0;
}

ConfigLoad LoadConfiguration(pc::Dos& dos, std::string_view path, ConfigConversion& state,
                             const std::function<void()>& between_blocks) {
  const pc::DosResult<pc::DosHandle> probe = dos.Open(path, pc::OpenMode::kRead);
  if (!probe.ok()) return ConfigLoad::kMissing;
  dos.Close(probe.value);

  text::DosFile file(dos);
  file.Assign(path);
  file.Reset(pc::OpenMode::kRead);
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  // A file too short to hold a signature is no binary layout: it goes to the text reader.
  const std::uint32_t got = file.BlockReadSome(bytes.data(), 8);
  const std::string_view signature(reinterpret_cast<const char*>(bytes.data()), got);
  if (signature == kSignature300) {
    file.Seek(0);
    file.BlockRead(bytes.data(), kConfigRecordSize);
    file.Close();
    ReadConfig300(bytes.data(), state.UpdateConfig);
    return ConfigLoad::kLoaded;
  }
  if (signature == kSignature250) {
    file.Seek(0);
    file.BlockRead(bytes.data(), kConfigRecord250Size);
    file.Close();
    ConvertConfig250(bytes.data(), state.UpdateConfig);
    return ConfigLoad::kLoaded;
  }
  file.Close();
  return ConvertTextConfig(dos, path, state, between_blocks);
}

}  // namespace korvane::update
