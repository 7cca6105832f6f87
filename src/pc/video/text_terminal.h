#pragma once
// A terminal on the text screen: a program's output (the DOS shell's command
// interpreter) is interpreted as a terminal of 80 x 25 would interpret it, and
// the text screen's cells and cursor show that terminal's screen. Characters
// outside code page 437 show as "?"; colours become the 16 text colours.

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

struct tsm_screen;
struct tsm_vte;
struct tsm_screen_attr;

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
  void ShowCell(int column, int row, char32_t code_point, const tsm_screen_attr& attr);
  std::uint8_t Cp437Of(char32_t code_point) const;

  TextScreen& screen_;
  tsm_screen* tsm_screen_ = nullptr;
  tsm_vte* vte_ = nullptr;
  // The terminal's cursor while its screen is drawn.
  bool cursor_shown_ = true;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  // The terminal's age at the last drawing: older cells need no drawing.
  std::uint_fast32_t drawn_age_ = 0;
  std::function<void(std::string_view)> answers_;
  std::unordered_map<char32_t, std::uint8_t> cp437_;
};

}  // namespace pc
