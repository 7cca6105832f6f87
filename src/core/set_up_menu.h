#pragma once
// The Set Up menu: a small pop-up of five entries, from which the user reaches
// the Program set-up, the two option dialogs in their set-up places, the virus
// list editor, and "Save Set Up", which writes the configuration file.

#include <functional>
#include <utility>

namespace pc {
class Machine;
}

namespace korvane {

class Config;

namespace screen {
class Dialogs;
class GraphicsScreen;
class KeyReader;
class WindowStore;
}  // namespace screen

// What entries 1 to 4 run; the shell wires them.
struct SetUpEntries {
  std::function<void()> program_setup;
  std::function<void()> scan_options;
  std::function<void()> clean_up_options;
  std::function<void()> virus_list;
};

class SetUpMenu {
 public:
  static constexpr int kEntryCount = 5;
  static constexpr int kX = 348;
  static constexpr int kY = 12;

  SetUpMenu(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::KeyReader& keys,
            screen::WindowStore& windows, screen::Dialogs& dialogs, Config& config,
            SetUpEntries entries)
      : machine_(machine),
        graphics_(graphics),
        keys_(keys),
        windows_(windows),
        dialogs_(dialogs),
        config_(config),
        entries_(std::move(entries)) {}

  // Until Esc (or a click beside the entries); KeyCode is kcNone afterwards.
  void Run();

  // The current entry, kept from one visit to the next.
  int SetUpItem = 1;

 private:
  void DrawEntry(int entry, int style);
  void RunEntry();

  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::KeyReader& keys_;
  screen::WindowStore& windows_;
  screen::Dialogs& dialogs_;
  Config& config_;
  SetUpEntries entries_;
};

}  // namespace korvane
