#pragma once
// Reading a DOS text file line by line: lines end at LF (a CR before it is
// dropped), Ctrl-Z ends the text, and a line longer than a short string keeps
// its first 255 characters (the rest of it is skipped). The text ends where the
// file ended when the reader was made: a device or a pipe (/dev/zero named as
// the configuration file) gives no text instead of an endless line. An end
// signal stops the reading (pc::CloseRequest), as it ends every wait.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/text/dos_file.h"

namespace korvane::update {

class TextLineReader {
 public:
  // `file` is open for reading; the reader takes it from its current position.
  // `between_blocks` runs after each megabyte read, so that a long read still
  // sees the break chord.
  explicit TextLineReader(text::DosFile& file, std::function<void()> between_blocks = {});

  // The next line, or nothing at the end of the text.
  std::optional<std::string> ReadLine();
  bool AtEnd();

 private:
  bool Fill();

  text::DosFile& file_;
  std::array<char, 4096> buffer_{};
  std::uint32_t pos_ = 0;
  std::uint32_t size_ = 0;
  bool ended_ = false;  // end of file or Ctrl-Z reached
  std::uint32_t left_;  // bytes of the file still to be read
  std::function<void()> between_blocks_;
  std::uint32_t blocks_ = 0;
};

}  // namespace korvane::update
