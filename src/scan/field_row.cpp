/*
 * Moves configuration values between the record and a dialog's working copy, shows a row's value
 * as its field does, and runs a text row's editor. LoadValue fills the working copy when the
 * dialog opens, ValueDiffers compares it on confirm, and StoreValue writes it back. A scrambled
 * text is decoded on load, compared in the clear, and scrambled anew with the given seed on store.
 */
#include "scan/field_row.h"

#include "base/text/text_ops.h"
#include "screen/dialogs.h"

namespace korvane {

void LoadValue(const ConfigValue& value, ConfigRecord& working, const ConfigRecord& record) {
  if (value.yes) value.set_yes(working, value.yes(record));
  if (value.number) value.set_number(working, value.number(record));
  if (value.text) {
    const std::string_view stored = value.text(record);
    value.set_text(working, value.decode ? value.decode(stored) : std::string(stored));
  }
}

bool ValueDiffers(const ConfigValue& value, const ConfigRecord& working,
                  const ConfigRecord& record) {
  // Only the first accessor pair found is compared, in the order flag, number, text; a value with
  // none never differs.
  if (value.yes) return value.yes(working) != value.yes(record);
  if (value.number) return value.number(working) != value.number(record);
  if (value.text) {
    const std::string_view stored = value.text(record);
    // The stored text is decoded rather than the working one encoded, since encoding depends on a
    // seed.
    return value.decode ? value.text(working) != value.decode(stored)
                        : value.text(working) != stored;
  }
  return false;
}

void StoreValue(const ConfigValue& value, const ConfigRecord& working, ConfigRecord& record,
                std::uint32_t seed) {
  if (value.yes) value.set_yes(record, value.yes(working));
  if (value.number) value.set_number(record, value.number(working));
  if (value.text) {
    const std::string_view kept = value.text(working);
    value.set_text(record, value.encode ? value.encode(kept, seed) : std::string(kept));
  }
}

std::string ValueText(const FieldRow& row, const ConfigRecord& working,
                      const screen::Dialogs& dialogs) {
  const ConfigValue& value = *row.value;
  if (value.yes) return dialogs.YesNoText[value.yes(working) ? 1 : 0];
  if (value.number) return text::IntToText(value.number(working), 0);
  const std::string_view text = value.text(working);
  // Masking keeps only the length: a five-character text shows as XXXXX.
  return row.masked ? std::string(text.size(), 'X') : std::string(text);
}

std::string ShownIn(const FieldRow& row, std::string_view text) {
  // Example: with shown 3, "YES!" becomes "YES" and "NO" becomes "NO ".
  const auto width = static_cast<std::size_t>(row.shown);
  return text::PadRight(text.substr(0, width), width);
}

std::string ShownBehindLabel(const FieldRow& row, std::string_view text) {
  return GetMessage(row.label) + " " +
         std::string(text.substr(0, static_cast<std::size_t>(row.shown)));
}

bool MayBeYes(const FieldRow& row, const ConfigRecord& working) {
  // A flag that needs no text may always be YES.
  return row.needs == nullptr || !row.needs->text(working).empty();
}

keys::KeyCodeValue EditTextRow(screen::Dialogs& dialogs, pc::Dos& dos,
                               std::span<const FieldRow> rows, int field, int x, int y,
                               ConfigRecord& working,
                               const std::function<void(int field)>& turned_no) {
  const FieldRow& row = rows[static_cast<std::size_t>(field - 1)];
  const ConfigValue& value = *row.value;
  screen::EditedText edited =
      dialogs.EditField(x, y, row.capacity, row.visible, row.letters(working),
                        keys::FieldExitKeysMouse, value.text(working), 0, row.masked);
  // Tidying runs before takes, so the check sees the text as it would be kept: a path typed as
  // "DOS" is checked as "\DOS".
  const std::string kept = row.tidy ? row.tidy(edited.text) : std::move(edited.text);
  // A refused text leaves the earlier working value, and the emptiness check below then looks at
  // that earlier value.
  if (row.takes == nullptr || row.takes(dos, kept)) value.set_text(working, kept);
  if (value.text(working).empty()) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      // Dependants are matched by pointer, so a flag's needs must name this row's very ConfigValue
      // object.
      if (rows[k].needs != row.value) continue;
      rows[k].value->set_yes(working, false);
      turned_no(static_cast<int>(k + 1));
    }
  }
  return edited.key;
}

std::string WithoutBlanks(std::string_view typed) {
  std::string text(typed);
  std::erase(text, ' ');
  return text;
}

std::string NormalisePath(std::string_view typed) {
  std::string path = WithoutBlanks(typed);
  // Example: " A B" becomes "AB", then "\AB"; an empty text stays empty, without a backslash.
  if (!path.empty() && path[0] != '\\') path.insert(0, 1, '\\');
  return path;
}

}  // namespace korvane
