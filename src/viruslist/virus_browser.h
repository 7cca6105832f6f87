#pragma once
// The virus list browser: a scrolling window of virus names with a scroll bar.
// At the Set Up menu's place it is the virus list editor: F1 adds, F2 edits and
// F3 removes records, each written at once, and Esc undoes the whole visit from
// the backup copy. Anywhere else it is a picker that only moves a cursor and
// hands back the record chosen with F10.

#include <cstdint>

namespace pc {
class Machine;
}

namespace korvane {

class Config;
struct VirusListState;

namespace screen {
class Dialogs;
class GraphicsScreen;
class KeyReader;
class WindowStore;
}  // namespace screen

// The Set Up menu opens the browser here, as the virus list editor.
inline constexpr int kVirusEditorX = 80;
inline constexpr int kVirusEditorY = 48;
// The shell refuses to add records beyond this many.
inline constexpr int kMaxVirusCount = 16000;

class VirusBrowser {
 public:
  VirusBrowser(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::KeyReader& keys,
               screen::WindowStore& windows, screen::Dialogs& dialogs, Config& config,
               VirusListState& virus_list)
      : machine_(machine),
        graphics_(graphics),
        keys_(keys),
        windows_(windows),
        dialogs_(dialogs),
        config_(config),
        virus_list_(virus_list) {}

  // `number`: on entry the record to start on (brought into the list), on an F10
  // exit the record under the cursor; unchanged on Esc.
  // The editor, at its place: records can be added, edited and removed, and
  // Esc puts the whole list back as it was.
  void EditVirusList(std::uint16_t& number);
  // The picker at (x, y): a virus is only chosen.
  void PickVirus(int x, int y, std::uint16_t& number);

 private:
  void Browse(int x, int y, std::uint16_t& number, bool editor);

  friend class BrowserRun;
  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::KeyReader& keys_;
  screen::WindowStore& windows_;
  screen::Dialogs& dialogs_;
  Config& config_;
  VirusListState& virus_list_;
};

}  // namespace korvane
