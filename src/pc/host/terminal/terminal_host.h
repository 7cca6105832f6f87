#pragma once
// A terminal through ncurses, on the alternate screen (the screen that was there
// comes back at the end): the 80 x 25 text screen in code page 437 shown as
// Unicode with its attributes as colours (or monochrome attributes), keys decoded
// from the terminal's escape sequences, the mouse where the terminal reports it.
// Ctrl-C stands for the break chord. The graphics screen is shown as 80 x 25
// cells of text (see pc/video/cell_screen.h). What the program leaves for the
// user (KeepAfterEnd) and its console output are printed once the terminal's own
// screen is back.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pc/host.h"
#include "pc/host/scripted_host.h"
#include "pc/host/terminal/terminal_keys.h"
#include "pc/host_options.h"
#include "pc/video/cell_screen.h"

namespace pc {

class TerminalHost : public LiveHost {
 public:
  // Takes over the terminal; on failure returns nothing and says why in `error`.
  static std::unique_ptr<TerminalHost> Create(const HostOptions& options, std::string& error,
                                              bool& unavailable);
  ~TerminalHost() override;

  void Attach(Machine& machine) override;
  void ProgramTick(ProgramPort& port, Millis quiet_ms) override;
  void ConsoleEcho(std::string_view bytes) override;
  void TextDrawn(const DrawnText& text) override;
  void KeepAfterEnd(std::vector<std::string> lines) override;

 private:
  TerminalHost(std::vector<ScriptLine> lines, bool quiet);
  bool Open(std::string& error);

  struct Events {
    bool input = false;
  };
  // Reads what the terminal sends, waiting up to `timeout_ms` (-1: until it sends).
  void ReadInput(Millis timeout_ms, ProgramPort* port, Events& events);
  void Decode(bool final, ProgramPort* port, Events& events);
  void Deliver(const TerminalInput& input, ProgramPort* port, Events& events);

  // Presents the screen when it changed, at most 30 times a second; returns how
  // long until a held-back frame is due.
  std::optional<Millis> Present(bool force = false) override;
  void BeforeWait() override;
  bool AwaitEvents(Millis timeout_ms) override;
  void DrawText();
  void DrawGraphics();
  void PutCell(int row, int col, const CharCell& cell);
  // On a terminal smaller than the screen, the bottom line says what size is needed.
  void NoteSmallTerminal();
  // An ncurses colour pair for PC colours (0 when the terminal has no colours).
  short PairFor(int fg, int bg);
  short CursesColour(int pc_colour) const;

  void* screen_ = nullptr;  // the ncurses SCREEN
  bool colours_ = false;
  bool bright_colours_ = false;  // 16 colours: bright ones need no bold
  bool mouse_ = false;
  std::array<short, 256> pairs_{};
  short next_pair_ = 1;

  std::string pending_;            // bytes of an unfinished sequence
  std::string echo_;               // console output, for standard output once the terminal is back
  std::vector<std::string> kept_;  // lines the program left, printed before the echo
  bool quiet_ = false;             // --quiet: the kept lines are not printed
  bool chord_held_ = false;
  std::uint16_t buttons_ = 0;

  std::uint64_t shown_video_ = ~std::uint64_t{0};
  bool redraw_ = true;
  Millis last_present_ = -1000;
  CellScreen cells_;
  bool wide_ = false;  // the graphics screen in the wide layout
};

}  // namespace pc
