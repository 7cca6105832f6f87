#pragma once
// What the ClamAV bridge prints about a file: the identifier of a signature, the
// DOS word that names the file (or a short alias when the name is not safe as
// one word), and lines with nothing the shell's watch could mistake for a report.

#include <optional>
#include <string>
#include <string_view>

namespace outside {

// ASCII letters upper-cased.
std::string Upper(std::string_view text);

// A control character: a byte below 32, or 127.
bool IsControl(unsigned char c);

// The identifier (without brackets) of a signature: "EICAR" for the standard test
// file's signatures, else up to five letters or digits of the signature's family
// name, "-" and four hex digits of the whole name, so that it stays the same for a
// signature and differs between signatures of one family.
std::string VirusIdFor(std::string_view signature);

// Whether `dos_path` can stand as one word on the shell's screen and come back in
// the disinfector's command tail: at most 64 characters, no blank, bracket, control
// character, "^", "?" or "*", and nothing but ASCII (the screen shows each byte as a
// character of code page 437). A backslash inside a host name would read as a folder
// separator, so `host_path` must not hold one either.
bool IsSafeDosWord(std::string_view dos_path, std::string_view host_path);

// The alias printed for a file whose name is not safe: the drive, ":\?KV" and eight
// hex digits of the host path. "?" never stands in a safe word, so an alias is
// never a real name.
std::string AliasFor(char drive, std::string_view host_path);
bool IsAlias(std::string_view dos_path);

// Text from outside the bridge (an engine's or a server's words, a name) as it may
// stand in a line the bridge prints, alone or beside the bridge's own words: nothing in
// it that the shell's watch of its output window takes for a report ("  Found", an
// identifier in brackets, "active in memory."), for the help line whose line above
// names the next report's file ("(H = Help)" with "Scanning") or for a break ("^C"),
// and nothing that ends the line. Control characters and "^" are shown as "?",
// brackets as parentheses, blanks that follow each other as one blank, the blanks of
// "(H = Help)" and "active in memory." as "_", and blanks at either end are dropped.
std::string PlainLine(std::string_view text);

// "  Found <signature> [ID]" cut to the output window's width: the line under a
// file's path that tells the shell what was found.
std::string FoundLine(const std::string& signature, const std::string& id);

// A host path (or any bytes) written on one line of a text file: bytes below 32,
// 127 and above, and backslashes as \xHH. `Unescape` reverses it.
std::string Escape(std::string_view bytes);
std::optional<std::string> Unescape(std::string_view text);

}  // namespace outside
