// The update utility's screen: the layout, the main menu and the settings editor.

#include <algorithm>
#include <array>

#include "base/text/letter_sets.h"
#include "base/text/text_ops.h"
#include "update/update_text.h"
#include "update/update_texts.h"
#include "update/update_utility.h"

namespace korvane::update {

using namespace keys;
namespace {

using texts::kMenuItems;
using texts::kSettingLabels;

// The result is inner + 2 characters wide. JoinLine(78) spans the full frame from column 1 to 80,
// and JoinLine(25) written at column 3 spans the menu frame from column 3 to 29.
std::string JoinLine(int inner) {
  return "\xCC" + std::string(static_cast<std::size_t>(inner), '\xCD') + "\xB9";
}

// Cut or padded to exactly 20 characters, so a shorter new path still covers the whole of the old
// one on the screen.
std::string First20(std::string_view s) {
  return text::PadRight(s.substr(0, 20), 20);
}

}  // namespace

void UpdateUtility::WriteJoinLine(int row) {
  screen.WriteAtInColours(1, row, JoinLine(78), 15, 0);
}

// Item runs from 1 to 3 and lands on rows 7 to 9, inside the menu frame drawn on rows 4 to 10.
void UpdateUtility::WriteMenuItem(int item, bool highlighted) {
  const std::string text = CentreText(kMenuItems[static_cast<std::size_t>(item - 1)], 25);
  if (highlighted) {
    screen.WriteAtInColours(4, 6 + item, text, 15, 4);
  } else {
    screen.WriteAtInColours(4, 6 + item, text, 14, 0);
  }
}

void UpdateUtility::DrawUpdateScreen() {
  screen.SetCursorShape(pc::TextScreen::kHiddenCursor);
  screen.SetTextColours(15, 0);
  screen.DrawFrame(1, 1, 80, 25, kDoubleFrame);
  screen.WriteAtInColours(3, 2, texts::kTitle, 14, 0);
  WriteJoinLine(3);
  // Row 11 is also where EditSettings writes its Esc note, and it redraws this line when it
  // finishes.
  WriteJoinLine(11);
  screen.DrawFrame(3, 4, 29, 10, kDoubleFrame);
  screen.WriteAt(4, 5, CentreText(texts::kMainMenu, 25));
  screen.WriteAt(3, 6, JoinLine(25));
  for (int k = 1; k <= 3; ++k) WriteMenuItem(k, false);
  screen.WriteAtInColours(31, 4, texts::kSettings, 11, 0);
  for (int k = 1; k <= 6; ++k) {
    screen.WriteAtInColours(31, 4 + k, kSettingLabels[static_cast<std::size_t>(k - 1)], 11, 0);
  }
  // Only the first 20 characters of each folder are shown; the setting itself stays whole.
  screen.WriteAt(59, 5, std::string_view(ConfigPath).substr(0, 20));
  screen.WriteAt(59, 6, ConfigName.view());
  screen.WriteAt(59, 7, std::string_view(ListPath).substr(0, 20));
  screen.WriteAt(59, 8, ListName.view());
  screen.WriteAt(59, 9, "NO");
  screen.WriteAt(59, 10, "NO");
}

void UpdateUtility::MenuLoop() {
  while (!UpdateQuitRequested) {
    // The current item is highlighted only while a key is awaited. Clearing it afterwards lets a
    // move draw the newly chosen item.
    WriteMenuItem(UpdateMenuItem, true);
    const KeyCodeValue code = screen.ReadKey().code;
    WriteMenuItem(UpdateMenuItem, false);
    switch (code) {
      case kcUp:
        // Wraps around: Up from item 1 goes to 3, and Down from 3 goes to 1.
        UpdateMenuItem = text::WrapIntoRange(UpdateMenuItem - 1, 1, 3);
        break;
      case kcDown:
        UpdateMenuItem = text::WrapIntoRange(UpdateMenuItem + 1, 1, 3);
        break;
      case kcEnter:
        // The chosen item stays highlighted while its action runs.
        WriteMenuItem(UpdateMenuItem, true);
        if (UpdateMenuItem == 1) {
          RunUpdate();
        } else if (UpdateMenuItem == 2) {
          EditSettings();
        } else {
          UpdateQuitRequested = true;
        }
        WriteMenuItem(UpdateMenuItem, false);
        // After an update the highlight moves to "Change Settings" when the update failed, and to
        // "Return to DOS" when it succeeded.
        if (UpdateMenuItem == 1) UpdateMenuItem = UpdateFailed ? 2 : 3;
        break;
      default:
        break;
    }
  }
}

void UpdateUtility::EditSettings() {
  screen.WriteAtInColours(23, 11, texts::kEscReturns, 143, 1);
  // Letters are upper-cased as typed: the names' set takes no lower-case ones.
  const std::string_view accepted = text::kNameChars;
  // Any of these keys ends the field's edit, but only Enter, Down and Up move to another field.
  // PgUp and PgDn reopen the same field.
  const KeySet exit_keys = {kcEnter, kcEsc, kcUp, kcPgUp, kcDown, kcPgDn};
  int field = 1;
  KeyCodeValue code = kcNone;
  do {
    // Fields 1 to 6 sit on rows 5 to 10, beside the matching labels.
    const int row = 4 + field;
    if (field <= 4) {
      screen.SetTextColours(4, 15);
      std::string shown;
      switch (field) {
        case 1:
        case 3: {
          std::string& path = field == 1 ? ConfigPath : ListPath;
          // A folder found longer than the field's 80 characters stays whole (up to
          // the 255 characters of an edited text).
          const std::size_t capacity = std::clamp<std::size_t>(path.size(), 80, text::kMaxText);
          TextToolkit::EditedField edited =
              screen.EditTextField(59, row, capacity, 20, accepted, exit_keys, path);
          code = edited.key;
          std::string value = std::move(edited.text);
          // Keeps the rule that the folder ends in "\". An emptied field becomes "\" this way.
          if (value.empty() || value.back() != '\\') value += '\\';
          path = value;
          shown = First20(path);
          break;
        }
        case 2: {
          const TextToolkit::EditedField edited =
              screen.EditTextField(59, row, 12, 12, accepted, exit_keys, ConfigName.view());
          code = edited.key;
          // The extension is always forced: "korvane.dat" becomes "KORVANE.CFG", and "X" becomes
          // "X.CFG".
          ConfigName = ChangeExtension(edited.text, "CFG");
          shown = text::PadRight(ConfigName.view(), 12);
          break;
        }
        default: {
          const TextToolkit::EditedField edited =
              screen.EditTextField(59, row, 12, 12, accepted, exit_keys, ListName.view());
          code = edited.key;
          ListName = edited.text;
          shown = text::PadRight(ListName.view(), 12);
          break;
        }
      }
      screen.WriteAtInColours(59, row, shown, 15, 0);
    } else {
      screen.SetTextColours(15, 0);
      // Fields 5 and 6 are the two yes/no import filters.
      bool& filter = field == 5 ? Filters.IncludeAllViruses : Filters.IncludeExtinctViruses;
      const TextToolkit::YesNoChoice choice = screen.ChooseYesNo(59, 4 + field, filter);
      filter = choice.yes;
      code = choice.key;
    }
    if (code == kcEnter || code == kcDown) {
      ++field;
    } else if (code == kcUp) {
      --field;
    }
    // Wraps around: moving past 6 gives 1, and moving above 1 gives 6.
    field = text::WrapIntoRange(field, 1, 6);
  } while (code != kcEsc);
  WriteJoinLine(11);
}

}  // namespace korvane::update
