#pragma once
// One call of the virus list browser: its window, cursor and working count,
// and in the editor the record form.

#include <string>

#include "base/key_codes.h"
#include "base/virus_record.h"
#include "viruslist/virus_browser.h"

namespace korvane {

// The record form's title: "Virus To Add", "... Edit", "... Remove".
enum class FormKind { kAdd = 1, kEdit = 2, kRemove = 3 };

class BrowserRun {
 public:
  static constexpr int kRows = 7;
  static constexpr int kPageStep = 6;  // PgUp and PgDn move six rows, not seven
  static constexpr std::size_t kNameWidth = 30;

  // The cursor starts on `number`, brought into the list.
  BrowserRun(VirusBrowser& b, int x, int y, std::uint16_t number, bool editor);

  // Returns the key that ended it (F10 or Esc).
  keys::KeyCodeValue Run();
  int Cursor() const { return cursor_; }
  int Count() const { return count_; }
  bool Modified() const { return modified_; }

 private:
  int RowY(int record) const { return y_ + 6 + 8 * (record - top_); }
  std::string Name(int record) const {
    if (record > count_) return std::string(kNameWidth, ' ');
    return NameShown(record);
  }
  std::string NameShown(int record) const;
  bool CanAdd() const { return count_ < kMaxVirusCount; }
  bool CanChange() const { return cursor_ > BuiltInVirusCount; }
  void DrawRows();
  void Highlight(bool on);
  void MoveRows(int from_y, int to_y);
  void DrawKeyTexts(bool add, bool change);
  void RecordForm(FormKind kind);
  // Edits field k of the form, taking the result into `record`.
  // Edits form field k; returns the key that ended its editor.
  keys::KeyCodeValue EditFormField(int k, VirusRecord& record);
  void DrawFormValue(int k, const std::string& value);

  VirusBrowser& b_;
  int x_, y_;
  bool editor_;
  int count_;
  int cursor_ = 1;
  int top_ = 1;
  bool modified_ = false;
};

}  // namespace korvane
