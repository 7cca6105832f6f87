/*
 * Runs the Set Up pop-up as a loop. Each round redraws the side panel, sets mouse zones over the
 * five entries, highlights the current one and reads one key. A click or Up/Down moves SetUpItem,
 * and Enter or a click runs that entry's function from entries_, then the window is opened again.
 * Esc, which a click outside the entries also gives, leaves and closes the window; zones are
 * cleared after each key and set afresh each round.
 */
#include "core/set_up_menu.h"

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/shell_texts.h"
#include "base/text/text_ops.h"
#include "core/main_menu.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "screen/windows.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

constexpr std::uint8_t kEscChar = 27;

// Rows are eight pixels high from y 16, matching the zone column: entry 1 at 16, entry 5 at 48.
int EntryY(int entry) {
  return 8 * entry + 8;
}

}  // namespace

void SetUpMenu::DrawEntry(int entry, int style) {
  // Selected: the bar black, the text white on black; otherwise the bar white.
  graphics_.FillBar(machine_, 352, EntryY(entry), 471, EntryY(entry) + 7, style == 1 ? 0 : 15);
  graphics_.DrawText(machine_, 356, EntryY(entry), GetMessage(kMsgSetUpItems, entry), style);
}

void SetUpMenu::Run() {
  windows_.OpenWindow(kX, kY, kSetUpMenuWindow, true);
  KeyCodeValue code = kcNone;
  do {
    dialogs_.ClearPanel();
    dialogs_.ShowPanelLine(2, GetMessage(kMsgMenuTitles, kSetUpItem));
    dialogs_.ShowPanelLine(4, shell_texts::kPanelMenu);
    graphics_.ShowPanelIcon(machine_, kComputerPicture);
    keys_.AddZoneColumn(356, 16, 467, 8, kcItem1, static_cast<KeyCodeValue>(kcItem1 + 4));
    // A click beside the entries counts as Esc.
    keys_.SetOutsideZone(kX, kY, 475, 59, kEscChar, kcEsc);
    DrawEntry(SetUpItem, 1);
    code = keys_.ReadKeyShowingState().code;
    DrawEntry(SetUpItem, 0);
    keys_.ClearZones();
    const bool clicked = code > kcNone;
    if (clicked) {
      // Clamped so a zone code never indexes outside entries_.
      SetUpItem = text::ClampIntoRange(ItemOfKeyCode(code), 1, kEntryCount);
    } else if (code == kcUp || code == kcDown) {
      // Wraps at the ends: Up on entry 1 moves to entry 5.
      SetUpItem = text::WrapIntoRange(SetUpItem + (code == kcUp ? -1 : 1), 1, kEntryCount);
    }
    if (code == kcEnter || clicked) {
      // The chosen entry is drawn in style 1 and the rest in style 2 before its function runs.
      for (int e = 1; e <= kEntryCount; ++e) DrawEntry(e, e == SetUpItem ? 1 : 2);
      entries_[static_cast<std::size_t>(SetUpItem - 1)]();
      windows_.OpenWindow(kX, kY, kSetUpMenuWindow, false);
    }
  } while (code != kcEsc);
  windows_.CloseWindow(kX, kY, kSetUpMenuWindow);
}

}  // namespace korvane
