/*
 * Shows the options lock's message box and loops over a masked ten-character field. The loop ends
 * when the typed text matches the decoded stored password, when the master checksum matches, or
 * when Esc is pressed. Colours are saved before drawing and restored after the box closes,
 * whatever the outcome.
 */
#include "core/password_prompt.h"

#include <string>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/letter_sets.h"
#include "base/text/password_code.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

constexpr int kMaxTyped = 10;
constexpr int kFieldX = 364;
constexpr int kFieldY = 112;
constexpr int kFieldRightX = 455;  // the field is cleared up to here

}  // namespace

bool AskPassword(pc::Machine& machine, GraphicsScreen& graphics, Dialogs& dialogs,
                 std::string_view stored, std::optional<std::uint16_t> master) {
  graphics.SaveColours();
  graphics.SetNormalColours(0, 15);
  graphics.SetHighlightColours(15, 0);
  bool accepted = false;
  dialogs.OpenMessageBox();
  // Cut to the field's ten characters, so a longer stored password still matches what can be
  // typed: a twelve-character one matches by its first ten.
  const std::string expected = text::DecodePassword(stored).substr(0, kMaxTyped);
  graphics.DrawBox(machine, 278, 110, 457, 121, 15, 0);
  dialogs.ShowMessageLine(2, GetMessage(kMsgOptionsLocked));
  dialogs.ShowMessageLine(4, GetMessage(kMsgPasswordRequired));
  dialogs.Beep();
  graphics.DrawText(machine, 288, kFieldY, GetMessage(kMsgPassword) + ":", 0);
  // Every character the set-up's password field takes can be typed here; a
  // wrong password empties the field for the next attempt.
  KeyCodeValue ended = kcNone;
  do {
    const EditedText typed =
        dialogs.EditMaskedPrompt(kFieldX, kFieldY, kMaxTyped, kFieldRightX, text::NameChars());
    ended = typed.key;
    if (ended == kcEnter) {
      // Only Enter checks; the checksum path counts only when a master value is set, so an unset
      // variable leaves the stored password as the only key.
      accepted = typed.text == expected || (master && WeightedChecksum(typed.text) == *master);
    }
  } while (ended != kcEsc && !accepted);
  dialogs.CloseMessageBox();
  graphics.RestoreColours();
  return accepted;
}

}  // namespace korvane
