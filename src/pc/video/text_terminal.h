#pragma once
// A terminal on the text screen: a program's output (the DOS shell's command
// interpreter) is interpreted as a terminal of 80 x 25 would interpret it, and
// the text screen's cells and cursor show that terminal's screen. Characters
// outside code page 437 show as "?"; colours become the 16 text colours.

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

struct VTerm;
struct VTermScreen;

namespace pc {

class TextScreen;

class TextTerminal {
 public:
  // The terminal starts with what `screen` shows, the cursor where it stands.
  explicit TextTerminal(TextScreen& screen);
  ~TextTerminal();
  TextTerminal(const TextTerminal&) = delete;
  TextTerminal& operator=(const TextTerminal&) = delete;

  // Bytes the program wrote.
  void Feed(std::string_view bytes);
  // Where the terminal's answers to the program's queries go (its input).
  void SetAnswers(std::function<void(std::string_view)> answers) { answers_ = std::move(answers); }

 private:
  struct Callbacks;
  void ShowRect(int top, int bottom, int left, int right);
  std::uint8_t Cp437Of(char32_t code_point) const;

  TextScreen& screen_;
  VTerm* vt_ = nullptr;
  VTermScreen* vt_screen_ = nullptr;
  std::function<void(std::string_view)> answers_;
  std::unordered_map<char32_t, std::uint8_t> cp437_;
};

}  // namespace pc
