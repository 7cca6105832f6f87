// The message box with its stop picture, the Continue button, and the two boxes
// every part uses: a program not found and a DOS error.

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"

namespace korvane::screen {

using namespace keys;
namespace {
constexpr unsigned kBeepHz = 1000;
constexpr int kBeepMs = 750;
constexpr int kMessageTextX = 208;
constexpr int kMessageTextWidth = 320;

std::uint8_t UpperChar(std::uint8_t c) {
  // Only ASCII a to z are raised; other codes pass through.
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
}  // namespace

void Dialogs::Startup() {
  transfer_buffer_.assign(kTransferBufferBytes, 0);
  image_buffer_.assign(kImageBufferBytes, 0);
  // Index 0 holds "No" and index 1 holds "Yes", both upper-cased.
  YesNoText = {text::UpperCase(GetMessage(kMsgNo)), text::UpperCase(GetMessage(kMsgYes))};
}

void Dialogs::OpenMessageBox() {
  GraphicsScreen& g = graphics_;
  // The background goes into the graphics screen's shared work buffer and must stay there until
  // CloseMessageBox. Nothing else may use that buffer while the box is open.
  message_box_saved_ = GraphicsScreen::SaveImage(machine_, kMessageBoxX1, kMessageBoxY1,
                                                 kMessageBoxX2, kMessageBoxY2, g.WorkBuffer());
  g.DrawBox(machine_, kMessageBoxX1, kMessageBoxY1, kMessageBoxX2, kMessageBoxY2, 15, 0);
  g.DrawIcon(machine_, 112, 74, kStopPicture, 4);
}

void Dialogs::ShowMessageLine(int line, std::string_view text) {
  GraphicsScreen& g = graphics_;
  const std::string trimmed = text::Trim(text);
  g.SaveColours();
  g.SetNormalColours(0, 15);
  g.SetHighlightColours(15, 0);
  g.DrawText(machine_, CentredX(kMessageTextX, kMessageTextWidth, trimmed.size()), 8 * line + 60,
             trimmed, 0);
  g.RestoreColours();
}

void Dialogs::CloseMessageBox() {
  // Clearing the flag makes a second close repaint nothing.
  if (message_box_saved_) {
    GraphicsScreen::RestoreImage(machine_, kMessageBoxX1, kMessageBoxY1, graphics_.WorkBuffer());
  }
  message_box_saved_ = false;
}

void Dialogs::Beep() {
  // The tone is blocking: it sounds at 1000 Hz for 750 ms before returning.
  machine_.speaker().Sound(kBeepHz);
  machine_.Delay(kBeepMs);
  machine_.speaker().NoSound();
}

// The button is 13 pixels high, and the first character of its label is underlined to mark its
// key.
void Dialogs::DrawButton(int x, int y, int width, std::string_view text) {
  GraphicsScreen& g = graphics_;
  g.DrawBox(machine_, x, y, x + width - 1, y + 12, 15, 0);
  const int tx = CentredX(x, width, text.size());
  g.DrawText(machine_, tx, y + 2, text, 0);
  g.DrawLine(machine_, tx, y + 10, tx + 7, y + 10, 0);
}

void Dialogs::WaitContinue(int x, int y) {
  GraphicsScreen& g = graphics_;
  g.SaveColours();
  g.SetNormalColours(0, 15);
  // Eight 8-pixel characters fit in the 80-pixel button. The first letter, upper-cased, is both
  // the key that ends the wait and the character a click on the button returns.
  const std::string text = GetMessage(kMsgContinue).substr(0, 8);
  const std::uint8_t hot = text.empty() ? 0 : UpperChar(static_cast<std::uint8_t>(text[0]));
  DrawButton(x, y, 80, text);
  keys_.AddZone(x, y, x + 79, y + 12, hot, kcChar);
  while (true) {
    const Key key = keys_.ReadKeyShowingState();
    // Upper-casing the key accepts either case; Enter also ends the wait.
    if (UpperChar(key.ch) == hot || key.code == kcEnter) break;
  }
  // This removes every zone, including any the caller registered, and wipes the button to white.
  keys_.ClearZones();
  g.FillBar(machine_, x, y, x + 79, y + 12, 15);
  g.RestoreColours();
}

void Dialogs::ShowNotFound(std::string_view name) {
  OpenMessageBox();
  for (int i = 1; i <= 3; ++i) {
    // Each message's first "*" becomes the program name.
    ShowMessageLine(kMessageLineOf[static_cast<std::size_t>(i - 1)],
                    ReplaceFirst("*", name, GetMessage(kMsgNotFound, i)));
  }
  Beep();
  WaitContinue(kContinueX, kContinueY);
  CloseMessageBox();
}

void Dialogs::ShowDosError(int code) {
  OpenMessageBox();
  ShowMessageLine(2, GetMessage(kMsgCannotDoThat));
  ShowMessageLine(3, GetMessage(kMsgDosErrorOccurred));
  // For example, code 2 gives ErrorText(2) followed by " (2)".
  ShowMessageLine(5,
                  ErrorText(static_cast<std::uint16_t>(code)) + " (" + std::to_string(code) + ")");
  Beep();
  WaitContinue(kContinueX, kContinueY);
  CloseMessageBox();
}

}  // namespace korvane::screen
