#pragma once
// The Set Up menu: a small pop-up of five entries, from which the user reaches
// the Program set-up, the two option dialogs in their set-up places, the virus
// list editor, and "Save Set Up", which writes the configuration file.

#include <array>
#include <functional>
#include <utility>

namespace pc {
class Machine;
}

namespace korvane {

namespace screen {
class Dialogs;
class GraphicsScreen;
class KeyReader;
class WindowStore;
}  // namespace screen

// What each entry runs, one row per entry in menu order; the shell wires them.
// An entry's text is its item in the message table.
using SetUpEntries = std::array<std::function<void()>, 5>;

class SetUpMenu {
 public:
  static constexpr int kEntryCount = std::tuple_size_v<SetUpEntries>;
  static constexpr int kX = 348;
  static constexpr int kY = 12;

  SetUpMenu(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::KeyReader& keys,
            screen::WindowStore& windows, screen::Dialogs& dialogs, SetUpEntries entries)
      : machine_(machine),
        graphics_(graphics),
        keys_(keys),
        windows_(windows),
        dialogs_(dialogs),
        entries_(std::move(entries)) {}

  // Until Esc (or a click beside the entries).
  void Run();

  // The current entry, kept from one visit to the next.
  int SetUpItem = 1;

 private:
  void DrawEntry(int entry, int style);

  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::KeyReader& keys_;
  screen::WindowStore& windows_;
  screen::Dialogs& dialogs_;
  SetUpEntries entries_;
};

}  // namespace korvane
