#pragma once
// Code page 437, the PC's character set, and UTF-8: what hosts and screen text show for
// the programs' bytes, and how typed Unicode text becomes bytes the programs know.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character a code page 437 byte shows (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte that shows a Unicode character; nullopt when code page 437 has none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// Code page 437 bytes as UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character from the front of `text`: the character and how many
// bytes it took, or nullopt for a malformed or incomplete sequence.
struct Utf8Char {
  char32_t c = 0;
  std::size_t length = 0;
};
std::optional<Utf8Char> DecodeUtf8(std::string_view text);

}  // namespace pc
