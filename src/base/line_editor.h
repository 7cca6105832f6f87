#pragma once
// The one-line field editor both programs share: a buffer of exactly `capacity`
// characters, the cursor and the first position shown (both from 1), insert or
// overwrite. It takes keys one at a time; each program reads the keys and draws
// the field itself.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/key_codes.h"

namespace korvane {

class LineEditor {
 public:
  // `accepted`: the characters that may be typed; when it holds no small
  // letter, small letters are typed as capitals. `initial` is cut to the field.
  LineEditor(std::size_t capacity, std::size_t visible, std::string_view accepted,
             std::string_view initial);

  // One key: a character (`ch` not 0) or an extended key (`code`). Ins toggles
  // `insert_mode`, which the program keeps from one field to the next.
  void Take(std::uint8_t ch, keys::KeyCodeValue code, bool& insert_mode);

  // The part of the buffer shown, `visible` characters from the first shown.
  std::string_view Shown() const;
  // The cursor's place within the part shown, from 0.
  std::size_t CursorColumn() const { return cursor_ - first_; }
  // The buffer position (from 1) of the first character shown.
  std::size_t FirstShown() const { return first_; }
  const std::string& Buffer() const { return buffer_; }
  // The buffer without the blanks at its end.
  std::string Text() const;

 private:
  // Just after the last non-blank character: 1 for an all-blank field, at most
  // the capacity.
  std::size_t EndPosition() const;
  // Keeps the cursor within the part shown.
  void Follow();

  std::size_t capacity_;
  std::size_t visible_;
  std::string_view accepted_;
  bool upper_only_;
  std::string buffer_;
  std::size_t cursor_ = 1;
  std::size_t first_ = 1;
};

}  // namespace korvane
