/*
 * Keeps a fixed-width field as a blank-padded buffer whose length never changes: a removed
 * character appends a blank, an inserted one drops the last. Take applies one key, then Follow
 * scrolls so the cursor stays shown; Shown, CursorColumn and Text read the result.
 */
#include "base/line_editor.h"

#include <algorithm>

#include "base/text/text_ops.h"

namespace korvane {

using namespace keys;

// Only a view of `accepted` is kept, so those characters must outlive the editor; capacity 0
// becomes 1.
LineEditor::LineEditor(std::size_t capacity, std::size_t visible, std::string_view accepted,
                       std::string_view initial)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      visible_(std::clamp<std::size_t>(visible, 1, capacity_)),
      accepted_(accepted),
      upper_only_(accepted == text::UpperCase(accepted)),
      buffer_(text::PadRight(initial.substr(0, std::min(initial.size(), capacity_)), capacity_)) {
  // Example: capacity 40, visible 10 and a 15-character text put the cursor at 16 and the first
  // shown at 7.
  cursor_ = EndPosition();
  first_ = cursor_ > visible_ ? cursor_ - visible_ + 1 : 1;
}

std::size_t LineEditor::EndPosition() const {
  const std::size_t last = buffer_.find_last_not_of(' ');
  // A last non-blank at index 14 gives position 16; a full field stays on its last character.
  return last == std::string::npos ? 1 : std::min(last + 2, capacity_);
}

void LineEditor::Follow() {
  if (cursor_ < first_) first_ = cursor_;
  if (cursor_ > first_ + visible_ - 1) first_ = cursor_ - visible_ + 1;
}

void LineEditor::Take(std::uint8_t ch, KeyCodeValue code, bool& insert_mode) {
  if (upper_only_ && ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  // A non-zero character is Backspace or typed text; one not in `accepted`, Enter and Esc among
  // them, changes nothing.
  if (ch != 0) {
    if (code == kcBackspace) {
      if (cursor_ > 1) {
        buffer_.erase(cursor_ - 2, 1);
        buffer_ += ' ';
        --cursor_;
      }
    } else if (accepted_.find(static_cast<char>(ch)) != std::string_view::npos) {
      if (insert_mode) {
        // The resize drops the character pushed past the capacity.
        buffer_.insert(cursor_ - 1, 1, static_cast<char>(ch));
        buffer_.resize(capacity_);
      } else {
        buffer_[cursor_ - 1] = static_cast<char>(ch);
      }
      if (cursor_ < capacity_) ++cursor_;
    }
    Follow();
    return;
  }
  switch (code) {
    case kcHome:
      cursor_ = first_ = 1;
      break;
    case kcLeft:
      if (cursor_ > 1) --cursor_;
      break;
    case kcRight:
      if (cursor_ < capacity_) ++cursor_;
      break;
    case kcEnd:
      cursor_ = EndPosition();
      first_ = cursor_ > visible_ ? cursor_ - visible_ + 1 : 1;
      break;
    case kcIns:
      insert_mode = !insert_mode;
      break;
    case kcDel:
      // At the last position Del only blanks that character.
      if (cursor_ < capacity_) {
        buffer_.erase(cursor_ - 1, 1);
        buffer_ += ' ';
      } else {
        buffer_[capacity_ - 1] = ' ';
      }
      break;
    default:
      break;
  }
  Follow();
}

std::string_view LineEditor::Shown() const {
  return std::string_view(buffer_).substr(first_ - 1, visible_);
}

std::string LineEditor::Text() const {
  return text::TrimRight(buffer_);
}

}  // namespace korvane
