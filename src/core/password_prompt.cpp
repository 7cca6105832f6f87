#include "core/password_prompt.h"

#include <string>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/password_code.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"

namespace korvane {
namespace {

using namespace screen;

constexpr std::size_t kMaxTyped = 10;
constexpr int kFieldX = 364;
constexpr int kFieldY = 112;

}  // namespace

bool AskPassword(pc::Machine& machine, GraphicsScreen& graphics, KeyReader& keys, Dialogs& dialogs,
                 std::string_view stored, std::optional<std::uint16_t> master) {
  graphics.SaveColours();
  graphics.SetNormalColours(0, 15);
  graphics.SetHighlightColours(15, 0);
  bool accepted = false;
  dialogs.OpenMessageBox();
  const std::string expected = text::DecodePassword(stored).substr(0, kMaxTyped);
  graphics.DrawBox(machine, 278, 110, 457, 121, 15, 0);
  dialogs.ShowMessageLine(2, GetMessage(kMsgOptionsLocked));
  dialogs.ShowMessageLine(4, GetMessage(kMsgPasswordRequired));
  dialogs.Beep();
  graphics.DrawText(machine, 288, kFieldY, GetMessage(kMsgPassword) + ":", 0);
  do {
    std::string typed;
    std::uint8_t ch = 0;
    do {
      graphics.FillBar(machine, kFieldX + 8 * static_cast<int>(typed.size()), kFieldY, 455,
                       kFieldY + 7, 15);
      // Only one "X" per letter is ever shown.
      graphics.DrawText(machine, kFieldX, kFieldY, std::string(typed.size(), 'X') + "_", 0);
      ch = keys.ReadKeyShowingState();
      if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
      if (keys.KeyCode == kcBackspace || keys.KeyCode == kcLeft) {
        if (!typed.empty()) typed.pop_back();
      } else if (ch >= 'A' && ch <= 'Z' && typed.size() < kMaxTyped) {
        typed += static_cast<char>(ch);
      }
    } while (keys.KeyCode != kcEnter && keys.KeyCode != kcEsc);
    if (keys.KeyCode == kcEnter) {
      // A bare Enter is no attempt at the master value (its checksum would be 0).
      accepted =
          typed == expected || (master && !typed.empty() && WeightedChecksum(typed) == *master);
    }
  } while (keys.KeyCode != kcEsc && !accepted);
  dialogs.CloseMessageBox();
  keys.KeyCode = kcNone;
  graphics.RestoreColours();
  return accepted;
}

}  // namespace korvane
