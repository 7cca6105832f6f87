#pragma once
// The ready-made pieces of the shell's menus and dialogs: the menu titles and
// quick-key boxes of the main screen, the status box and the information panel,
// the message box, the Yes/No question, the Continue button, the drive picker,
// the value box, and the one-line text and number fields. Every piece reads input
// through the key reader and registers zones for its buttons, so that each
// button can be clicked too.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_codes.h"
#include "screen/screen_settings.h"

namespace pc {
class Machine;
}

namespace korvane::screen {

class GraphicsScreen;
class KeyReader;

// What a field's editor gives back: the text, and the key that ended it.
struct EditedText {
  std::string text;
  keys::KeyCodeValue key = keys::kcNone;
};
struct EditedNumber {
  int value = 0;
  keys::KeyCodeValue key = keys::kcNone;
};
// The drive picked, and the key that ended the picker (a typed letter ends it
// as Enter).
struct PickedDrive {
  char drive = 0;
  keys::KeyCodeValue key = keys::kcNone;
};

// x of the six main menu titles on the menu bar.
inline constexpr std::array<int, 6> kMenuTitleX = {20, 156, 244, 356, 436, 532};

// Where the message box shows each line of a three-line message.
inline constexpr std::array<int, 3> kMessageLineOf = {2, 4, 5};

// The message box and its Continue button.
inline constexpr int kMessageBoxX1 = 104, kMessageBoxY1 = 64, kMessageBoxX2 = 535,
                     kMessageBoxY2 = 135;
inline constexpr int kContinueX = 328, kContinueY = 115;

// The x at which a text of n characters stands centred in `width` pixels from x0
// (a text wider than the area starts at x0).
int CentredX(int x0, int width, std::size_t n);

class Dialogs {
 public:
  static constexpr std::size_t kTransferBufferBytes = 8192;
  static constexpr std::size_t kImageBufferBytes = 6486;

  Dialogs(pc::Machine& machine, GraphicsScreen& graphics, KeyReader& keys,
          const ScreenSettings& settings)
      : machine_(machine), graphics_(graphics), keys_(keys), settings_(settings) {}

  // Start-up step: the work buffers and the button words "YES" and "NO".
  void Startup();

  // Main screen.
  // Title 1..6 on the menu bar, white on red when selected, else white on blue
  // with its hot letter underlined.
  void DrawMenuTitle(int item, bool selected);
  // The four quick-key boxes; a box without a drive, or every box with
  // `all_grey`, is greyed; `running` (F1..F4) marks that box in red.
  void DrawQuickKeys(bool all_grey, keys::KeyCodeValue running = keys::kcNone);
  void ShowStatus(std::string_view text);
  void ClearPanel();
  // Panel line n (at y = 8n + 31), trimmed and centred, black on white.
  void ShowPanelLine(int line, std::string_view text);
  // The output window as a white page with the buttons "F10: List" and "Esc: Return".
  void DrawInfoPage();

  // Message box.
  void OpenMessageBox();
  // Line n at y = 8n + 60, trimmed and centred in 320 pixels from x 208.
  void ShowMessageLine(int line, std::string_view text);
  void CloseMessageBox();
  // 1000 Hz for 750 ms.
  void Beep();
  // One "Continue" button of 80 x 13 at (x, y); waits for its letter or Enter.
  void WaitContinue(int x, int y);
  // "Sorry, but I can't do that." / "<name> is not in the specified" / ...
  void ShowNotFound(std::string_view name);
  // The DOS error's description and code.
  void ShowDosError(int code);

  // Questions and pickers.
  // Yes at (x, y), No 56 pixels right of it; true for Yes. Esc is ignored.
  bool AskYesNo(int x, int y, bool default_yes);
  // One of the local and network drive letters, in a strip of five at (x, y).
  PickedDrive PickDrive(int x, int y, char current);
  // The resting look of a one-character field: 40 x 7 with the character in the
  // middle; styles 2 and 3 hatched (not selectable).
  void DrawValueBox(int x, int y, char ch, int style);

  // Fields.
  // Edits up to `max_length` characters, `visible_length` of them shown; only
  // `allowed_chars` can be typed (upper-cased first when that list has no
  // lower-case letters). Ends on Enter or a key code in `exit_keys`; the text
  // comes back without trailing blanks. A `masked` field shows an "X" for
  // every character, never the text.
  EditedText EditField(int x, int y, int max_length, int visible_length,
                       std::string_view allowed_chars, const keys::KeySet& exit_keys,
                       std::string_view initial, int style, bool masked = false);
  // The masked field as a prompt shows it: an empty field, an "X" per
  // character and a "_" behind them on white cleared up to `clear_to_x`;
  // Left rubs out as Backspace does. Ends on Enter or Esc.
  EditedText EditMaskedPrompt(int x, int y, int max_length, int clear_to_x,
                              std::string_view allowed_chars);
  // A field of `width` characters (1..6, else 6) for a number within low..high;
  // anything else keeps `initial`.
  EditedNumber EditNumber(int x, int y, int width, int low, int high, const keys::KeySet& exit_keys,
                          int initial, int style);

  // The field editor's mode, kept from one field to the next.
  bool InsertMode = true;
  // "NO" and "YES": a boolean shown as YesNoText[value].
  std::array<std::string, 2> YesNoText;

  // Buffers of the dialog unit: for the file copy of the virus list, and for
  // screen pieces (the inverted Yes/No selection, the virus list's pieces).
  std::span<std::uint8_t> TransferBuffer() { return transfer_buffer_; }
  std::span<std::uint8_t> ImageBuffer() { return image_buffer_; }

 private:
  // A button of `width` x 13 with its text centred and first letter underlined.
  void DrawButton(int x, int y, int width, std::string_view text);

  pc::Machine& machine_;
  GraphicsScreen& graphics_;
  KeyReader& keys_;
  const ScreenSettings& settings_;
  std::vector<std::uint8_t> transfer_buffer_;
  std::vector<std::uint8_t> image_buffer_;
  bool message_box_saved_ = false;
};

}  // namespace korvane::screen
