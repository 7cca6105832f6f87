#include "pc/host/terminal/terminal_host.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "pc/cp437.h"
#include "pc/end_signals.h"
#include "pc/host/kept_lines.h"
#include "pc/host/script_file.h"
#include "pc/host/terminal/terminal_caps.h"
#include "pc/host/terminal/terminal_rescue.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Terminals redraw by writing text: 30 frames a second are plenty.
constexpr Millis kFrameInterval = 33;
// How long the rest of an escape sequence may take to arrive.
constexpr int kEscapeDelayMs = 25;
// Mouse reports: button presses and releases, in the extended (SGR) form.
constexpr const char* kMouseOn = "\x1B[?1000h\x1B[?1006h";
constexpr const char* kMouseOff = "\x1B[?1006l\x1B[?1000l";

Millis RealNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WriteRaw(const char* text) {
  std::fflush(stdout);
  const std::size_t n = std::strlen(text);
  if (::write(STDOUT_FILENO, text, n) < 0) {
    // The terminal went away; nothing to restore.
  }
}

// The terminal capability `name`, empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

constexpr int kLightGrey = 7;
constexpr int kDarkGrey = 8;

// Whether a PC colour looks light (cyan, light grey, and the light greens,
// cyans, magentas, yellow and white).
bool LightColour(int pc_colour) {
  static constexpr bool kLight[16] = {false, false, false, true, false, false, false, true,
                                      false, false, true,  true, false, true,  true,  true};
  return kLight[pc_colour & 15];
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::Create(const HostOptions& options, std::string& error,
                                                   bool& unavailable) {
  unavailable = true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the terminal host needs a terminal on standard input and output";
    return nullptr;
  }
  unavailable = false;
  std::vector<ScriptLine> lines;
  if (!LoadKeys(options, lines, error)) return nullptr;
  std::unique_ptr<TerminalHost> host(new TerminalHost(std::move(lines), options.quiet));
  if (!host->OpenTextLog(options, error)) return nullptr;
  if (!host->Open(error)) {
    unavailable = true;
    return nullptr;
  }
  return host;
}

TerminalHost::TerminalHost(std::vector<ScriptLine> lines, bool quiet)
    : LiveHost(std::move(lines), /*quiet_limit=*/0), quiet_(quiet) {}

bool TerminalHost::Open(std::string& error) {
  // Code page 437 is shown as Unicode: characters need a UTF-8 locale. Only the
  // character type is taken from the environment, so numbers print as always.
  std::setlocale(LC_CTYPE, "");
  if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  KeepTerminalModes(STDIN_FILENO);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    const char* term = std::getenv("TERM");
    error = std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")";
    return false;
  }
  screen_ = screen;
  raw();  // Ctrl-C, Ctrl-Z and Ctrl-S arrive as keys
  noecho();
  nonl();                 // Enter arrives as a carriage return
  keypad(stdscr, FALSE);  // escape sequences are decoded here
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  curs_set(0);
  if (has_colors() && start_color() == OK) {
    colours_ = true;
    bright_colours_ = COLORS >= 16;
  }
  mouse_ = TerminalReportsMouse();
  if (mouse_) WriteRaw(kMouseOn);
  // For an end that ncurses cannot see (a crash, an end signal nothing took up).
  const std::string restore = std::string(mouse_ ? kMouseOff : "") + Capability("sgr0") +
                              Capability("cnorm") + Capability("rmcup");
  ArmTerminalRescue(restore.c_str());
  SetRescueStep(&RescueTerminal);
  return true;
}

TerminalHost::~TerminalHost() {
  if (screen_) {
    if (mouse_) WriteRaw(kMouseOff);
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
    ForgetTerminalRescue();
  }
  // What the program left (a scan's last lines) and what went to the console (the
  // exit report among it) stay readable below the prompt once the alternate
  // screen is gone.
  if (!quiet_) {
    for (const std::string& line : KeptLines(kept_)) std::printf("%s\n", line.c_str());
  }
  std::fwrite(echo_.data(), 1, echo_.size(), stdout);
  std::fflush(stdout);
}

void TerminalHost::Attach(Machine& machine) {
  Host::Attach(machine);
  machine.mouse().SetPresent(mouse_);
}

short TerminalHost::CursesColour(int pc_colour) const {
  // The PC's order (blue first) against the terminal's (red first).
  static constexpr short kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  const short base = kBase[pc_colour & 7];
  return static_cast<short>(bright_colours_ && (pc_colour & 8) ? base + 8 : base);
}

short TerminalHost::PairFor(int fg, int bg) {
  if (!colours_) return 0;
  if (!bright_colours_) {
    fg &= 7;
    bg &= 7;
  }
  const auto key = static_cast<std::size_t>((fg & 15) * 16 + (bg & 15));
  if (pairs_[key] == 0 && next_pair_ < COLOR_PAIRS) {
    init_pair(next_pair_, CursesColour(fg), CursesColour(bg));
    pairs_[key] = next_pair_++;
  }
  return pairs_[key];
}

void TerminalHost::DrawText() {
  if (wide_) erase();
  wide_ = false;
  const TextScreen& text = machine_->video().text();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      const TextCell cell = text.Cell(col, row);
      const int fg = cell.attr & 0x0F;
      const int bg = (cell.attr >> 4) & 0x07;
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (colours_) {
        pair = PairFor(fg, bg);
        if (!bright_colours_ && (fg & 8)) attrs |= A_BOLD;
      } else {
        // Monochrome: bright, reverse (a light background) or normal.
        if (bg >= 7 || (bg != 0 && fg == 0)) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        if ((cell.attr & 0x77) == 0x01) attrs |= A_UNDERLINE;
      }
      if (cell.attr & 0x80) attrs |= A_BLINK;
      const wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, wc, attrs, pair, nullptr);
      mvadd_wch(row, col, &cc);
    }
  }
  if (text.CursorVisible()) {
    move(text.CursorRow(), text.CursorColumn());
    curs_set(1);
  } else {
    curs_set(0);
  }
}

void TerminalHost::DrawGraphics() {
  curs_set(0);
  // The wide layout where the terminal has room for it (and the lines have told
  // how wide it is).
  const bool wide = COLS >= cells_.Columns(true) && cells_.Columns(true) > CellScreen::kColumns;
  const int columns = cells_.Columns(wide);
  if (wide != wide_) erase();  // the other layout's cells go
  wide_ = wide;
  const std::vector<CharCell> cells = cells_.Compose(machine_->video().Render(), wide);
  for (int row = 0; row < CellScreen::kRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      PutCell(row, col, cells[static_cast<std::size_t>(row * columns + col)]);
    }
  }
}

void TerminalHost::PutCell(int row, int col, const CharCell& cell) {
  if (row >= LINES || col >= COLS) return;
  attr_t attrs = A_NORMAL;
  short pair = 0;
  wchar_t ch = static_cast<wchar_t>(cell.ch);
  const bool greyed = (cell.marks & kCellText) && (cell.marks & kCellGreyed);
  if (colours_) {
    // The screen shows a greyed text in half its pixels; here it is grey.
    const int fg = greyed ? (cell.bg == kDarkGrey ? kLightGrey : kDarkGrey) : cell.fg;
    pair = PairFor(fg, cell.bg);
    if (!bright_colours_ && (fg & 8)) attrs |= A_BOLD;
  } else {
    // Without colours, light shows as reversed: a window keeps its edges against
    // what is behind it, and a cursor or a selection stands out of its field.
    if (LightColour(cell.bg)) attrs |= A_REVERSE;
    if (ch == L'\u2580' && LightColour(cell.fg) == LightColour(cell.bg)) ch = L' ';
    if (cell.marks & kCellHighlighted) attrs |= A_BOLD;
    if (greyed) attrs |= A_DIM;
  }
  if (cell.marks & kCellUnderlined) attrs |= A_UNDERLINE;
  const wchar_t wc[2] = {ch, 0};
  cchar_t cc;
  setcchar(&cc, wc, attrs, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

void TerminalHost::NoteSmallTerminal() {
  if (COLS >= CellScreen::kColumns && LINES >= CellScreen::kRows) return;
  const std::string note = "Korvane needs a terminal of 80 x 25; this one is " +
                           std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  attr_t attrs = A_REVERSE;
  move(LINES - 1, 0);
  clrtoeol();
  attron(attrs);
  addnstr(note.c_str(), COLS);
  attroff(attrs);
}

std::optional<Millis> TerminalHost::Present(bool force) {
  Video& video = machine_->video();
  video.FlushPendingDrawing();
  if (!force && !redraw_ && video.Generation() == shown_video_) return std::nullopt;
  const Millis now = RealNow();
  if (!force && !redraw_ && now - last_present_ < kFrameInterval) {
    return kFrameInterval - (now - last_present_);
  }
  last_present_ = now;
  shown_video_ = video.Generation();
  if (redraw_) clearok(curscr, TRUE);
  redraw_ = false;
  if (video.Mode() == VideoMode::kText) {
    DrawText();
  } else {
    DrawGraphics();
  }
  NoteSmallTerminal();
  refresh();
  return std::nullopt;
}

void TerminalHost::BeforeWait() {
  // The chord stands for one reading of the shift state: released at the next wait.
  if (chord_held_) {
    machine_->keyboard().SetShiftState(0);
    chord_held_ = false;
  }
}

bool TerminalHost::AwaitEvents(Millis timeout_ms) {
  Events events;
  ReadInput(timeout_ms, nullptr, events);
  return events.input;
}

void TerminalHost::ProgramTick(ProgramPort& port, Millis quiet_ms) {
  if (!Live()) player_.OnProgramTick(*machine_, port, quiet_ms, RealNow());
  Events events;
  ReadInput(0, &port, events);
  Present();
}

void TerminalHost::ReadInput(Millis timeout_ms, ProgramPort* port, Events& events) {
  auto take = [&](int c) {
    if (c == KEY_RESIZE) {
      redraw_ = true;
    } else if (c >= 0 && c < 256) {
      pending_ += static_cast<char>(c);
    }
  };
  wtimeout(stdscr, timeout_ms < 0 ? -1 : static_cast<int>(std::min<Millis>(timeout_ms, 1 << 30)));
  int c = wgetch(stdscr);
  if (c == ERR) return;
  take(c);
  while (true) {
    wtimeout(stdscr, 0);
    while ((c = wgetch(stdscr)) != ERR) take(c);
    Decode(false, port, events);
    if (pending_.empty()) return;
    // An unfinished sequence: give the rest a moment to arrive.
    wtimeout(stdscr, kEscapeDelayMs);
    c = wgetch(stdscr);
    if (c == ERR) {
      Decode(true, port, events);
      return;
    }
    take(c);
  }
}

void TerminalHost::Decode(bool final, ProgramPort* port, Events& events) {
  const DecodedInput decoded = DecodeTerminalInput(pending_, final, cells_.Columns(wide_));
  pending_.erase(0, final ? pending_.size() : decoded.used);
  for (const TerminalInput& input : decoded.inputs) Deliver(input, port, events);
}

void TerminalHost::Deliver(const TerminalInput& input, ProgramPort* port, Events& events) {
  if (!Live()) return;  // the script plays: live input waits until it has run out
  switch (input.kind) {
    case TerminalInput::Kind::kBreak:
      if (port) {
        port->Break();
      } else {
        // Ctrl-C stands for the break chord: held until the next wait.
        machine_->keyboard().SetShiftState(kBreakChord);
        chord_held_ = true;
      }
      events.input = true;
      return;
    case TerminalInput::Kind::kKey:
      if (port) {
        if (!input.text.empty()) {
          port->TypeText(input.text);
        } else if (input.key_word != 0) {
          port->TypeKey(input.key_word);
        }
      } else if (input.key_word != 0) {
        machine_->keyboard().Push(input.key_word);
      }
      events.input = true;
      return;
    case TerminalInput::Kind::kMouse: {
      if (!mouse_) return;
      // Both screens are 80 x 25 cells of 8 x 8 pixels (the wide layout maps back
      // to them): the cell's pixel centre.
      const int column = wide_ ? cells_.NarrowColumn(input.column) : input.column;
      if (column >= CellScreen::kColumns || input.row >= CellScreen::kRows) return;
      const int x = column * CellScreen::kCellPixels + CellScreen::kCellPixels / 2;
      const int y = input.row * CellScreen::kCellPixels + CellScreen::kCellPixels / 2;
      Mouse& mouse = machine_->mouse();
      mouse.HostMoved(x, y);
      if (input.button == -2) {
        buttons_ = 0;
      } else if (input.button >= 0 && input.button <= 2) {
        static constexpr std::uint16_t kBits[3] = {kMouseLeft, kMouseMiddle, kMouseRight};
        const std::uint16_t bit = kBits[input.button];
        buttons_ = input.pressed ? static_cast<std::uint16_t>(buttons_ | bit)
                                 : static_cast<std::uint16_t>(buttons_ & ~bit);
      } else {
        return;  // a move
      }
      mouse.HostButtons(buttons_);
      events.input = true;
      return;
    }
  }
}

void TerminalHost::ConsoleEcho(std::string_view bytes) {
  echo_.append(bytes);
}

void TerminalHost::TextDrawn(const DrawnText& text) {
  LiveHost::TextDrawn(text);
  cells_.Note(text);
}

void TerminalHost::KeepAfterEnd(std::vector<std::string> lines) {
  kept_ = std::move(lines);
}

}  // namespace pc
