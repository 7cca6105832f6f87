/*
 * Turns a script's text into ScriptLine records and ScriptError entries in one pass over its
 * lines. ParseScript splits on newlines, skips blank and '#' lines, takes the first word as the
 * command and the blank-separated rest as its values, then fills the line through small helpers
 * for points, keys and file names. Key names go through ParseKeyName, which peels Shift-, Ctrl-
 * and Alt- prefixes before trying a named key, then an ASCII character, then a code page 437
 * character. The text of `type` is turned into key words here, at parse time, by TypeKeys. A line
 * with any error is left out of `lines` and recorded in `errors` under its 1-based number.
 */
#include "pc/host/script.h"

#include <cctype>

#include "pc/cp437.h"
#include "pc/host/us_keyboard.h"
#include "pc/input/mouse.h"

namespace pc {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Strips spaces, tabs and carriage returns from both ends; an all-blank input gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Only `s` is lowercased, so `prefix` must be written in lowercase: "SHIFT-F1" matches "shift-",
// but a prefix given as "Shift-" could never match.
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Accepts unsigned decimal digits only, with no sign and no blanks; empty gives nullopt. The
// six-digit cap keeps n at most 999999, far inside int, so "1234567" is refused rather than
// overflowing.
std::optional<int> ParseInt(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  int n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Runs of spaces and tabs make no empty words, and an all-blank input gives an empty vector. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    if (s.empty()) return words;
    std::size_t n = 0;
    while (n < s.size() && !IsBlank(s[n])) ++n;
    words.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
}

// The key words of TEXT typed character by character; nullopt names the first
// character code page 437 cannot show.
std::optional<std::string> TypeKeys(std::string_view text, std::vector<std::uint16_t>& keys) {
  // Each character is decoded from UTF-8, mapped to a code page 437 byte and pushed as one key
  // word; bytes below 0x20 are refused like unmapped characters. When an error returns, `keys` may
  // already hold the words of the characters before it.
  while (!text.empty()) {
    const auto decoded = DecodeUtf8(text);
    if (!decoded) return "not UTF-8 text";
    const auto byte = UnicodeToCp437(decoded->c);
    if (!byte || *byte < 0x20) {
      // The message quotes only the offending character's own bytes, not the rest of the text.
      return "no PC key types '" + std::string(text.substr(0, decoded->length)) + "'";
    }
    keys.push_back(CharKeyWord(*byte));
    text.remove_prefix(decoded->length);
  }
  return std::nullopt;
}

}  // namespace

// These five ops are the ones OnProgramTick can run while an outside program runs; for any other
// op it waits for the program to end.
bool ScriptLine::ForProgram() const {
  switch (op) {
    case ScriptOp::kProgramKey:
    case ScriptOp::kProgramType:
    case ScriptOp::kShot:
    case ScriptOp::kText:
    case ScriptOp::kWait:
      return true;
    default:
      return false;
  }
}

std::optional<std::uint16_t> ParseKeyName(std::string_view name) {
  KeyModifiers mods;
  // A prefix needs something after it, so "Alt--" is Alt with the minus key.
  while (name.size() > 1) {
    // The length test means a bare "Shift-" is not a prefix: the loop breaks and the whole name
    // goes to the named-key and character lookups.
    if (StartsWithIgnoringCase(name, "shift-") && name.size() > 6) {
      mods.shift = true;
      name.remove_prefix(6);
    } else if (StartsWithIgnoringCase(name, "ctrl-") && name.size() > 5) {
      mods.ctrl = true;
      name.remove_prefix(5);
    } else if (StartsWithIgnoringCase(name, "alt-") && name.size() > 4) {
      mods.alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  // Named keys are tried before single characters, with every prefix collected above applied.
  if (const auto make = MakeCodeOfName(name)) return PcKeyWord(*make, mods);

  const auto decoded = DecodeUtf8(name);
  // The decoded character must span the whole name, so a multi-character name that MakeCodeOfName
  // does not know, such as "ab", is refused.
  if (!decoded || decoded->length != name.size()) return std::nullopt;
  if (decoded->c < 0x80) {
    char c = static_cast<char>(decoded->c);
    // With Ctrl or Alt, a letter names its key whatever its case.
    if ((mods.ctrl || mods.alt) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto key = KeyOfChar(c);
    if (!key) return std::nullopt;
    // A character that needs Shift on the keyboard gets it even without a Shift- prefix; an
    // explicit prefix is never cleared.
    mods.shift = mods.shift || key->shift;
    return PcKeyWord(key->make, mods);
  }
  // Other characters are typed with Alt on the numeric pad; they take no prefix.
  const auto byte = UnicodeToCp437(decoded->c);
  // Any prefix on a non-ASCII character makes the name invalid.
  if (!byte || mods.shift || mods.ctrl || mods.alt) return std::nullopt;
  return CharKeyWord(*byte);
}

// Lines are counted from 1, including blank and comment lines, so error numbers match the file.
// Text ending in '\n' yields no extra empty line, because pos then reaches the end.
Script ParseScript(std::string_view text) {
  Script script;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // On the last line pos becomes one past the text's size, which ends the loop.
    pos = end + 1;

    // A NUL would cut every message that quotes the line, and those after it.
    if (line.find('\0') != std::string_view::npos) {
      // The line is skipped whole, so a line with a NUL gets just this one error.
      script.errors.push_back({number, "a NUL byte in the line"});
      continue;
    }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comments are whole lines, so `type #1` and `key #` stay possible.
    if (Trim(line).empty() || line.front() == '#') continue;
    std::size_t word_end = 0;
    while (word_end < line.size() && !IsBlank(line[word_end])) ++word_end;
    const std::string_view word = line.substr(0, word_end);
    // The rest after the one blank that ends the word, as written.
    const std::string_view rest = word_end < line.size() ? line.substr(word_end + 1) : "";
    // Only commands that count values use `args`; `type` and the file commands read `rest` as
    // written, so "type  hi" types a space before "hi".
    const std::vector<std::string_view> args = Words(rest);

    ScriptLine l;
    l.line_number = number;
    // Recording an error leaves `ok` false, which keeps the line out of `lines`.
    auto fail = [&](std::string message) { script.errors.push_back({number, std::move(message)}); };
    // The count must match exactly; for `click` with one value the message reads "click takes 2
    // values".
    auto need_args = [&](std::size_t n) {
      if (args.size() == n) return true;
      fail(std::string(word) + " takes " +
           (n == 0 ? "nothing" : std::to_string(n) + " value" + (n > 1 ? "s" : "")));
      return false;
    };
    auto point = [&]() {
      if (!need_args(2)) return false;
      const auto x = ParseInt(args[0]);
      const auto y = ParseInt(args[1]);
      // ParseInt has already ruled out negatives, so only the upper bounds Mouse::kWidth and
      // Mouse::kHeight need checking.
      if (!x || !y || *x >= Mouse::kWidth || *y >= Mouse::kHeight) {
        fail("not a screen pixel (0..639, 0..199): " + std::string(rest));
        return false;
      }
      l.x = *x;
      l.y = *y;
      return true;
    };
    auto key = [&]() {
      if (!need_args(1)) return false;
      const auto w = ParseKeyName(args[0]);
      if (!w) {
        fail("not a key: " + std::string(args[0]));
        return false;
      }
      l.keys.push_back(*w);
      return true;
    };
    auto file = [&]() {
      // The name is `rest` trimmed at both ends, so inner blanks stay part of the file name.
      l.text = std::string(Trim(rest));
      if (l.text.empty()) fail(std::string(word) + " needs a file name");
      return !l.text.empty();
    };

    bool ok = false;
    if (word == "key") {
      l.op = ScriptOp::kKey;
      ok = key();
    } else if (word == "program-key") {
      l.op = ScriptOp::kProgramKey;
      ok = key();
    } else if (word == "type" || word == "program-type") {
      l.op = word == "type" ? ScriptOp::kType : ScriptOp::kProgramType;
      // `rest` is also empty when the word is followed by a single blank and nothing else.
      if (rest.empty()) {
        fail(std::string(word) + " needs text");
      } else if (l.op == ScriptOp::kProgramType) {
        // program-type keeps the raw bytes, without the code page 437 check, because they go to
        // the outside program as text.
        l.text = std::string(rest);
        ok = true;
      } else if (const auto error = TypeKeys(rest, l.keys)) {
        fail(*error);
      } else {
        ok = true;
      }
    } else if (word == "click") {
      l.op = ScriptOp::kClick;
      ok = point();
    } else if (word == "move") {
      l.op = ScriptOp::kMove;
      ok = point();
    } else if (word == "press") {
      l.op = ScriptOp::kPress;
      ok = point();
    } else if (word == "release") {
      l.op = ScriptOp::kRelease;
      ok = need_args(0);
    } else if (word == "wait") {
      l.op = ScriptOp::kWait;
      if (need_args(1)) {
        const auto d = ParseDuration(args[0]);
        if (!d) {
          fail("not a duration (such as 250ms, 5s, 3m): " + std::string(args[0]));
        } else {
          l.duration = *d;
          ok = true;
        }
      }
    } else if (word == "shot") {
      l.op = ScriptOp::kShot;
      ok = file();
    } else if (word == "text") {
      l.op = ScriptOp::kText;
      ok = file();
    } else if (word == "chord") {
      l.op = ScriptOp::kChord;
      ok = need_args(0);
    } else if (word == "close") {
      l.op = ScriptOp::kClose;
      ok = need_args(0);
    } else {
      fail("unknown line: " + std::string(Trim(line)));
    }
    // Only complete lines are kept. Every kept `key` and `program-key` line therefore holds
    // exactly one key word, and every `type` line at least one, since `rest` was non-empty and
    // TypeKeys adds a word per character or fails; the player indexes keys on that basis.
    if (ok) script.lines.push_back(std::move(l));
  }
  return script;
}

}  // namespace pc
