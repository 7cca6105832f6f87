/*
 * Turns a BIOS key word into the bytes a terminal would send for that key. A character key passes
 * through, and Backspace becomes DEL. An extended key (character 0) is looked up by its scan code:
 * first the cursor and editing table, then the function-key runs, then Shift-Tab, then Alt with a
 * letter or digit, then three Alt specials. The tables only pick a TermKey and a modifier;
 * Sequence builds the bytes.
 */
#include "pc/dos/program_keys.h"

#include <array>
#include <string_view>

#include "pc/input/keyboard.h"

namespace pc {
namespace {

// The keys with a terminal sequence. A cursor key ends its sequence in a letter
// ("\x1b[A", modified "\x1b[1;5A"); an editing or higher function key in a number
// and "~" ("\x1b[5~", modified "\x1b[5;5~"); F1 to F4 use SS3 ("\x1bOP", modified
// "\x1b[1;5P").
enum class Form { kLetter, kTilde, kSs3 };
// One key's terminal form: the form decides where the code and the modifier go in the sequence.
struct TermKey {
  Form form;
  std::string_view code;  // the letter, or the number before "~"
};

constexpr TermKey kUp{Form::kLetter, "A"}, kDown{Form::kLetter, "B"}, kRight{Form::kLetter, "C"},
    kLeft{Form::kLetter, "D"}, kHome{Form::kLetter, "H"}, kEnd{Form::kLetter, "F"},
    kIns{Form::kTilde, "2"}, kDel{Form::kTilde, "3"}, kPgUp{Form::kTilde, "5"},
    kPgDn{Form::kTilde, "6"};
constexpr std::array<TermKey, 12> kFunction{{{Form::kSs3, "P"},
                                             {Form::kSs3, "Q"},
                                             {Form::kSs3, "R"},
                                             {Form::kSs3, "S"},
                                             {Form::kTilde, "15"},
                                             {Form::kTilde, "17"},
                                             {Form::kTilde, "18"},
                                             {Form::kTilde, "19"},
                                             {Form::kTilde, "20"},
                                             {Form::kTilde, "21"},
                                             {Form::kTilde, "23"},
                                             {Form::kTilde, "24"}}};

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
constexpr int kPlain = 1, kShift = 2, kAlt = 3, kCtrl = 5;

// One extended scan code, paired with the key it sends and the xterm modifier that key carries.
struct Extended {
  std::uint8_t scan;
  TermKey key;
  int modifier;
};

constexpr Extended kExtended[] = {
    {0x48, kUp, kPlain},   {0x50, kDown, kPlain}, {0x4D, kRight, kPlain}, {0x4B, kLeft, kPlain},
    {0x47, kHome, kPlain}, {0x4F, kEnd, kPlain},  {0x52, kIns, kPlain},   {0x53, kDel, kPlain},
    {0x49, kPgUp, kPlain}, {0x51, kPgDn, kPlain}, {0x8D, kUp, kCtrl},     {0x91, kDown, kCtrl},
    {0x74, kRight, kCtrl}, {0x73, kLeft, kCtrl},  {0x77, kHome, kCtrl},   {0x75, kEnd, kCtrl},
    {0x92, kIns, kCtrl},   {0x93, kDel, kCtrl},   {0x84, kPgUp, kCtrl},   {0x76, kPgDn, kCtrl},
    {0x98, kUp, kAlt},     {0xA0, kDown, kAlt},   {0x9D, kRight, kAlt},   {0x9B, kLeft, kAlt},
    {0x97, kHome, kAlt},   {0x9F, kEnd, kAlt},    {0xA2, kIns, kAlt},     {0xA3, kDel, kAlt},
    {0x99, kPgUp, kAlt},   {0xA1, kPgDn, kAlt},
};

// With kPlain, `mod` is empty and the short form is used. For example, kUp with kCtrl gives mod
// "5", so the result is "\x1b[" + "1;5" + "A" = "\x1b[1;5A".
std::string Sequence(const TermKey& key, int modifier) {
  const std::string mod = modifier == kPlain ? "" : std::to_string(modifier);
  switch (key.form) {
    case Form::kLetter:
      return "\x1b[" + (mod.empty() ? "" : "1;" + mod) + std::string(key.code);
    case Form::kTilde:
      return "\x1b[" + std::string(key.code) + (mod.empty() ? "" : ";" + mod) + "~";
    case Form::kSs3:
      return mod.empty() ? "\x1bO" + std::string(key.code)
                         : "\x1b[1;" + mod + std::string(key.code);
  }
  return {};
}

// Function keys: F1-F10 come as four runs of scan codes (plain, Shift, Ctrl, Alt),
// F11 and F12 as pairs after them.
std::string FunctionKey(std::uint8_t scan) {
  struct Run {
    std::uint8_t first;
    int count;
    int first_key;
    int modifier;
  };
  // Each run maps `count` scan codes from `first` onward to kFunction[first_key...]. For example,
  // scan 0x88 falls in {0x87, 2, 10, kShift}, which gives index 11 ("24") and the result
  // "\x1b[24;2~".
  constexpr Run kRuns[] = {{0x3B, 10, 0, kPlain}, {0x54, 10, 0, kShift}, {0x5E, 10, 0, kCtrl},
                           {0x68, 10, 0, kAlt},   {0x85, 2, 10, kPlain}, {0x87, 2, 10, kShift},
                           {0x89, 2, 10, kCtrl},  {0x8B, 2, 10, kAlt}};
  for (const Run& run : kRuns) {
    if (scan >= run.first && scan < run.first + run.count) {
      // A scan code that falls in no run gives the empty string, which TerminalBytesForKey takes
      // as "not a function key".
      return Sequence(kFunction[static_cast<std::size_t>(run.first_key + scan - run.first)],
                      run.modifier);
    }
  }
  return {};
}

// Alt and a letter or digit: the scan code names the key.
char AltCharacter(std::uint8_t scan) {
  // Each row string is laid out in scan-code order from its start code, so scan 0x12 gives
  // kTop[2], which is 'e'. The result 0 means no such key.
  constexpr std::string_view kTop = "qwertyuiop", kMiddle = "asdfghjkl", kBottom = "zxcvbnm",
                             kDigits = "1234567890-=";
  if (scan >= 0x10 && scan < 0x10 + kTop.size()) return kTop[scan - 0x10];
  if (scan >= 0x1E && scan < 0x1E + kMiddle.size()) return kMiddle[scan - 0x1E];
  if (scan >= 0x2C && scan < 0x2C + kBottom.size()) return kBottom[scan - 0x2C];
  if (scan >= 0x78 && scan < 0x78 + kDigits.size()) return kDigits[scan - 0x78];
  return 0;
}

}  // namespace

bool IsBreakKey(std::uint16_t key_word) {
  // A zero key word, or any key word whose low byte is 3, is a break key, whatever its scan code.
  return key_word == 0 || (key_word & 0xFF) == 0x03;
}

std::string TerminalBytesForKey(std::uint16_t key_word) {
  const auto [ch, scan] = SplitKeyWord(key_word);
  if (ch != 0) {
    // Only character 0x08 together with scan 0x0E becomes DEL, so a 0x08 arriving with any other
    // scan code passes through unchanged.
    if (ch == 0x08 && scan == 0x0E) return "\x7f";
    return std::string(1, static_cast<char>(ch));
  }
  // The scan codes in kExtended, the function runs and the Alt rows do not overlap, so each
  // extended key matches at most one of these steps.
  for (const Extended& e : kExtended) {
    if (e.scan == scan) return Sequence(e.key, e.modifier);
  }
  if (std::string f = FunctionKey(scan); !f.empty()) return f;
  if (scan == 0x0F) return "\x1b[Z";  // Shift-Tab
  // An Alt-letter or Alt-digit key arrives as Esc followed by the plain lowercase character.
  if (const char c = AltCharacter(scan)) return std::string("\x1b") + c;
  switch (scan) {
    case 0x0E:
      return "\x1b\x7f";  // Alt-Backspace
    case 0x1C:
      return "\x1b\r";  // Alt-Enter
    case 0x01:
      return "\x1b\x1b";  // Alt-Esc
    default:
      // An extended key with no terminal sequence sends no bytes.
      return {};
  }
}

}  // namespace pc
