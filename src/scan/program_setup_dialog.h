#pragma once
// The Program set-up dialog: where the outside programs live and what their
// files are called, the password and the lock of the options, the local and
// network drive lists, the quick-key drives and the screen saver delay. Values
// are working copies until F10; Esc drops them.

#include <string>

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

inline constexpr int kProgramSetupX = 40;
inline constexpr int kProgramSetupY = 24;

class ProgramSetupDialog {
 public:
  // `search_path`: the DOS PATH, where programs not in their folder are sought.
  ProgramSetupDialog(pc::Machine& machine, screen::GraphicsScreen& graphics,
                     screen::KeyReader& keys, screen::WindowStore& windows,
                     screen::Dialogs& dialogs, Config& config, const std::string& search_path)
      : machine_(machine),
        graphics_(graphics),
        keys_(keys),
        windows_(windows),
        dialogs_(dialogs),
        config_(config),
        search_path_(search_path) {}

  // Opens the window, runs the field loop, stores on F10.
  void Run();

 private:
  pc::Machine& machine_;
  screen::GraphicsScreen& graphics_;
  screen::KeyReader& keys_;
  screen::WindowStore& windows_;
  screen::Dialogs& dialogs_;
  Config& config_;
  const std::string& search_path_;
};

}  // namespace korvane
