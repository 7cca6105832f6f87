/*
 * Builds the words the bridge prints: hashes give short, stable hex tags for signature identifiers
 * and aliases, PlainLine cleans outside text for the shell's watch, and Escape/Unescape carry any
 * bytes through one text line and back.
 */
#include "clamav/names.h"

#include <cctype>
#include <cstdint>

#include "clamav/bridge_texts.h"

namespace outside {
namespace {

// 32-bit FNV-1a over the bytes; identifiers and aliases depend on these exact steps, so changing
// them changes every alias already stored.
std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right, one nibble per digit; bits beyond `digits` are dropped, so Hex(h, 4)
  // shows only the low 16 bits.
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

}  // namespace

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

std::string VirusIdFor(std::string_view signature) {
  if (Upper(signature).find("EICAR") != std::string::npos) return "EICAR";
  // "Win.Trojan.Agent-12345-0.UNOFFICIAL": the family is "Agent".
  std::string_view name = signature;
  // The hash below still covers the whole name, suffix included, so a signature and its
  // .UNOFFICIAL twin get different identifiers.
  if (const auto suffix = name.rfind(".UNOFFICIAL"); suffix != std::string_view::npos) {
    name = name.substr(0, suffix);
  }
  std::string_view family = name.substr(0, name.find('-'));
  if (const auto dot = family.rfind('.'); dot != std::string_view::npos) {
    family = family.substr(dot + 1);
  }
  std::string id;
  for (const char c : family) {
    // Characters that are not letters or digits are skipped, not counted: a family "W32_x" gives
    // "W32X" after upper-casing; one with none gives "SIG".
    if (id.size() == 5) break;
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  }
  if (id.empty()) id = "SIG";
  return Upper(id) + "-" + Hex(Fnv1a(signature), 4);
}

bool IsSafeDosWord(std::string_view dos_path, std::string_view host_path) {
  if (dos_path.size() > 64 || host_path.find('\\') != std::string_view::npos) return false;
  for (const char c : dos_path) {
    const auto u = static_cast<unsigned char>(c);
    if (IsControl(u) || u >= 0x80 || c == ' ' || c == '[' || c == ']' || c == '^' || c == '?' ||
        c == '*') {
      return false;
    }
  }
  return true;
}

std::string AliasFor(char drive, std::string_view host_path) {
  // The drive letter, the five characters :\?KV and eight hex digits make 14 characters, the exact
  // length IsAlias checks.
  return std::string(1, drive) + ":\\?KV" + Hex(Fnv1a(host_path), 8);
}

bool IsAlias(std::string_view dos_path) {
  return dos_path.size() == 14 && dos_path.substr(1, 5) == ":\\?KV";
}

std::string PlainLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    char shown = c;
    if (IsControl(u) || c == '^') {
      shown = '?';
    } else if (c == '[') {
      shown = '(';
    } else if (c == ']') {
      shown = ')';
    }
    // Dropping a blank when the line is empty or already ends in one both trims the start and
    // collapses runs, so at most one trailing blank remains.
    if (shown == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += shown;
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  // The watch's texts that hold single blanks.
  for (const std::string_view watched : {"(H = Help)", "active in memory."}) {
    // Searching again from `at` moves on because the match just found has lost its blanks;
    // matching after collapsing also catches "(H  =  Help)" written with extra blanks.
    for (auto at = line.find(watched); at != std::string::npos; at = line.find(watched, at)) {
      for (std::size_t i = at; i < at + watched.size(); ++i) {
        if (line[i] == ' ') line[i] = '_';
      }
    }
  }
  return line;
}

std::string Escape(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '\\') {
      text += "\\x" + Hex(u, 2);
    } else {
      text += c;
    }
  }
  return text;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // An escape needs a backslash, 'x' and two more characters: "\x4" at the end, or any other
    // escape, makes the whole text unusable.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
    const std::string digits(text.substr(i + 2, 2));
    if (!std::isxdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
      return std::nullopt;
    }
    bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
    i += 3;
  }
  return bytes;
}

std::string FoundLine(const std::string& signature, const std::string& id) {
  constexpr std::size_t kFoundWidth = 79;
  const std::string tag = " [" + id + "]";
  std::string shown = PlainLine(signature);
  // With identifier "AGENT-1A2B" the tag is 13 characters, leaving 79 - 8 - 13 = 58 for the
  // signature, which is cut only after PlainLine has cleaned it.
  const std::size_t room = kFoundWidth - 8 - tag.size();
  if (shown.size() > room) shown.resize(room);
  return texts::kFound + shown + tag;
}

}  // namespace outside
