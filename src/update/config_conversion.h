#pragma once
// Reading the shell's configuration file in any of its layouts into a settings
// record of the current layout: the current binary one, the older binary one
// signed "KV-02.50", and the plain-text one without a signature. Only the header
// is taken over; the old virus records are not read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/config_record.h"
#include "base/text/fixed_string.h"
#include "pc/dos/dos.h"

namespace korvane::update {

inline constexpr std::size_t kConfigRecord250Size = 361;

// What a load found: the record is filled only for kLoaded.
enum class ConfigLoad {
  kLoaded,
  kMissing,        // the file cannot be opened for reading
  kCannotCorrect,  // a text layout with 30 or fewer value lines before the first virus line
};

// The state the conversion keeps across update runs of one program run: the
// record is reused, not cleared, and the name of the text layout's Clean Up
// virus stays until another text layout replaces it.
struct ConfigConversion {
  ConfigRecord UpdateConfig{};
  text::FixedString<30> OldCleanVirusName;
};

// Reads `path` (a DOS path) into `state`. A binary file shorter than its layout
// raises a run-time error (100), as any other file error does.
// `between_blocks` runs now and then while a long text is read (TextLineReader).
ConfigLoad LoadConfiguration(pc::Dos& dos, std::string_view path, ConfigConversion& state,
                             const std::function<void()>& between_blocks = {});

// The readers, on bytes already read (binary) or a file open for reading (text).
void ReadConfig300(const std::uint8_t* bytes, ConfigRecord& config);
void ConvertConfig250(const std::uint8_t* bytes, ConfigRecord& config);

}  // namespace korvane::update
