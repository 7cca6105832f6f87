/*
 * Shows one virus record on an information page and lets F10 open the picker to choose another
 * record, until Esc. The characteristics bit field and the damage byte are turned into message
 * texts listed under headings. The record is read again from the configuration file on each pass.
 * Colours are saved on entry and restored on leaving, after the output area is redrawn through its
 * callback.
 */
#include "viruslist/virus_information.h"

#include "base/config.h"
#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/text_ops.h"
#include "pc/machine.h"
#include "screen/dialogs.h"
#include "screen/graphics_screen.h"
#include "screen/key_reader.h"
#include "viruslist/virus_browser.h"
#include "viruslist/virus_storage.h"

namespace korvane {

using namespace keys;
namespace {

using namespace screen;

constexpr int kHeadingX = 11;
constexpr int kBulletX = 19;
constexpr int kLineHeight = 8;
constexpr int kBrowserX = 20;
constexpr int kBrowserY = 20;

std::string Message(int item) {
  return GetMessage(kMsgCharacteristics, item);
}

}  // namespace

std::vector<std::string> CharacteristicTexts(std::uint16_t c) {
  std::vector<std::string> texts;
  // Bit 9 gives message 15, and bits 7-8 read as 1 to 3 give 12 to 14. Bits 4-6 read as 1 to 7
  // give 5 to 11, and each of bits 3 down to 0 gives 4 down to 1. For example, 0x92 gives messages
  // 12, 5 and 2.
  if (c >> 9 & 1) texts.push_back(Message(15));
  if (const int boot = c >> 7 & 3; boot != 0) texts.push_back(Message(11 + boot));
  if (const int files = c >> 4 & 7; files != 0) texts.push_back(Message(4 + files));
  for (int bit = 3; bit >= 0; --bit) {
    if (c >> bit & 1) texts.push_back(Message(bit + 1));
  }
  return texts;
}

std::vector<std::string> DamageTexts(std::uint8_t damage) {
  std::vector<std::string> texts;
  // Bits 0 to 5 give messages 16 to 21, and bits 6 and 7 show nothing.
  for (int bit = 0; bit < 6; ++bit) {
    if (damage >> bit & 1) texts.push_back(Message(16 + bit));
  }
  return texts;
}

void DrawVirusInfo(pc::Machine& machine, GraphicsScreen& graphics, const VirusRecord& record,
                   int style) {
  // Style 0 clears the text area first, while other styles draw over what is already there.
  if (style == 0) graphics.FillBar(machine, 11, 70, 484, 194, 15);
  // The name is cut to 20 characters and padded to 20, so it always covers the previous heading.
  const std::string name = text::Trim(record.Name.view().substr(0, 20));
  graphics.DrawText(machine, kHeadingX, 22,
                    GetMessage(kMsgInfoLabels, 1) + " " + text::PadRight(name, 20), style);
  const std::string_view fields[] = {record.VirusId.view(), record.Disinfector.view(),
                                     record.SizeIncrease.view()};
  for (int k = 0; k < 3; ++k) {
    graphics.DrawText(machine, kHeadingX, 30 + kLineHeight * k,
                      GetMessage(kMsgInfoLabels, 2 + k) + " " + text::PadRight(fields[k], 12),
                      style);
  }
  // Each characteristic goes on its own line, 8 pixels below the one before, starting under the
  // heading at 62.
  int y = 62;
  graphics.DrawText(machine, kHeadingX, y, GetMessage(kMsgInfoLabels, 5), style);
  for (const std::string& line : CharacteristicTexts(record.Characteristics)) {
    y += kLineHeight;
    graphics.DrawText(machine, kBulletX, y, "* " + line, style);
  }
  // One empty line before the damage.
  y += 2 * kLineHeight;
  graphics.DrawText(machine, kHeadingX, y, GetMessage(kMsgInfoLabels, 6), style);
  for (const std::string& line : DamageTexts(record.Damage)) {
    y += kLineHeight;
    graphics.DrawText(machine, kBulletX, y, "* " + line, style);
  }
}

void VirusInformation::DrawButtonTexts(int style) {
  graphics_.DrawText(machine_, 389, 20, GetMessage(kMsgListKey), style);
  graphics_.DrawText(machine_, 389, 33, GetMessage(kMsgReturnKey), style);
}

void VirusInformation::ShowVirusInformation() {
  graphics_.SaveColours();
  graphics_.SetNormalColours(kDialogTextColour, kDialogBackColour);
  dialogs_.DrawInfoPage();
  std::uint16_t& shown = virus_list_.InfoVirusNumber;
  // A number of 0, or one past the current count, falls back to the Clean Up virus.
  if (shown == 0 || shown > config_.VirusCount) shown = config_.Record.CleanVirusNumber;
  while (true) {
    VirusRecord record;
    // The file is opened and closed around each read, so it is never left open while keys are
    // awaited.
    config_.OpenConfigFile();
    ReadVirusRecord(config_.File(), shown, record);
    config_.CloseConfigFile();
    DrawVirusInfo(machine_, graphics_, record, 0);
    keys_.AddZone(381, 18, 492, 29, 0, kcF10);
    keys_.AddZone(381, 31, 492, 42, 0, kcEsc);
    const KeyCodeValue code = keys_.ReadKeyShowingState().code;
    keys_.ClearZones();
    if (code == kcEsc) break;
    if (code == kcF10) {
      DrawVirusInfo(machine_, graphics_, record, 2);
      DrawButtonTexts(2);
      // On F10 the picker writes the chosen record into `shown`; on Esc it leaves it as it was.
      // Either way the loop reads and draws that record again.
      browser_.PickVirus(kBrowserX, kBrowserY, shown);
      DrawButtonTexts(0);
    }
  }
  // The info page is covered with the output box before the output itself is redrawn.
  graphics_.DrawBox(machine_, 3, 16, 492, 196, kOutputBackColour, 15);
  redraw_output_();
  graphics_.RestoreColours();
}

}  // namespace korvane
