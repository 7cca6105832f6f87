#pragma once
// The Information screen: one virus record in full on a white page over the
// output window, its two bit sets spelled out as sentences. F10 picks another
// record from the list; the choice is shown again on the next visit.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/virus_record.h"

namespace pc {
class Machine;
}

namespace korvane {

class Config;
class VirusBrowser;
struct VirusListState;

namespace screen {
class Dialogs;
class GraphicsScreen;
class KeyReader;
}  // namespace screen

// The sentences of a record's characteristics in the order shown: partition
// table, boot sectors, files, COMMAND.COM, resident, encryption, stealth.
std::vector<std::string> CharacteristicTexts(std::uint16_t characteristics);
// The sentences of its damage, bit 0 first.
std::vector<std::string> DamageTexts(std::uint8_t damage);

// Style 0 clears the block and draws the record; style 2 draws it again dimmed.
void DrawVirusInfo(pc::Machine& machine, screen::GraphicsScreen& graphics,
                   const VirusRecord& record, int style);

class VirusInformation {
 public:
  // `redraw_output`: puts the output window's text back when the page goes.
  VirusInformation(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::KeyReader& keys,
                   screen::Dialogs& dialogs, Config& config, VirusListState& virus_list,
                   VirusBrowser& browser, std::function<void()> redraw_output)
      : machine_(machine),
        graphics_(graphics),
        keys_(keys),
        dialogs_(dialogs),
        config_(config),
        virus_list_(virus_list),
        browser_(browser),
        redraw_output_(std::move(redraw_output)) {}

  // Until Esc.
  void ShowVirusInformation();

 private:
  void DrawButtonTexts(int style);

  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::KeyReader& keys_;
  screen::Dialogs& dialogs_;
  Config& config_;
  VirusListState& virus_list_;
  VirusBrowser& browser_;
  std::function<void()> redraw_output_;
};

}  // namespace korvane
