/*
 * Shows the machine in an SDL2 window and feeds it the user's input. Create loads the script,
 * opens the text log and the window; the LiveHost wait loop then calls Present, NextDue and
 * AwaitEvents, and ProgramTick does the same work while an outside program runs. Present draws the
 * machine's frame, with the pointer, into a streaming texture scaled to a 4:3 rectangle, at most
 * once per frame interval. Handle routes SDL events to the machine's keyboard and mouse, or to the
 * program port while one runs, and input waits until the script has run out. The destructor prints
 * the held exit report once SDL is shut down.
 */
#include "pc/host/sdl/sdl_host.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "pc/cp437.h"
#include "pc/host/pointer_overlay.h"
#include "pc/host/sdl/sdl_keys.h"
#include "pc/host/us_keyboard.h"
#include "pc/machine.h"

namespace pc {
namespace {

// A frame at most every 16 ms: 60 a second.
constexpr Millis kFrameInterval = 16;

// Milliseconds since SDL started, as a 64-bit count that does not wrap.
Millis Ticks() {
  return static_cast<Millis>(SDL_GetTicks64());
}

// Splits on '/' only; a path that ends in '/' gives an empty name, which Create replaces with the
// default title.
std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const HostOptions& options, std::string& error,
                                         bool& unavailable) {
  std::vector<ScriptLine> lines;
  // A script that cannot be read or parsed stops creation before any window opens.
  if (!LoadKeys(options, lines, error)) return nullptr;
  std::unique_ptr<SdlHost> host(new SdlHost(std::move(lines)));
  if (!host->OpenTextLog(options, error)) return nullptr;
  const std::string name = BaseName(options.program_path);
  if (!host->OpenWindow(name.empty() ? "korvane" : name, error)) {
    // `unavailable` is set only when the window fails, so the caller can tell a missing display
    // apart from a bad script or log file.
    unavailable = true;
    return nullptr;
  }
  host->speaker_.SetMute(options.mute);
  return host;
}

// A quiet limit of 0: the window host never ends a quiet program; the user is there to do it.
SdlHost::SdlHost(std::vector<ScriptLine> lines) : LiveHost(std::move(lines), /*quiet_limit=*/0) {}

// Texture, renderer and window are destroyed in that order, each before what it was made from, and
// SDL_Quit comes last.
SdlHost::~SdlHost() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
  // Only a report of a run that ended badly lands where the shell was started.
  std::fwrite(exit_report_.data(), 1, exit_report_.size(), stdout);
  std::fflush(stdout);
}

bool SdlHost::OpenWindow(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Without a reachable display SDL falls back to drivers that show nothing (a
  // console framebuffer, an offscreen surface): that is no window for the user.
  // A driver asked for by name (SDL_VIDEODRIVER) is taken as given.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool windowing =
      driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  // When SDL_VIDEODRIVER is set, any driver is accepted.
  if (!windowing && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = std::string("cannot open a window: no display answered (video driver ") +
            (driver ? driver : "none") + ")";
    // The video subsystem is shut again so the caller can fall back to another host.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The largest whole multiple of 640 x 480 that leaves room on the desktop.
  int scale = 1;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    // Example: a 1920 x 1080 desktop gives 1632 / 640 = 2 and 918 / 480 = 1, so scale 1 and a 640
    // x 480 window; 2560 x 1440 gives 3 and 2, so scale 2 and 1280 x 960.
    scale = std::max(1, std::min(mode.w * 85 / 100 / 640, mode.h * 85 / 100 / 480));
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  // The software renderer is tried when no accelerated one can be made.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // Turns on SDL_TEXTINPUT events, which HandleText relies on for typed characters.
  SDL_StartTextInput();
  return true;
}

void SdlHost::Attach(Machine& machine) {
  Host::Attach(machine);
  machine.mouse().SetPresent(true);
}

SDL_Rect SdlHost::ScreenRect() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The PC's monitor showed both the 640 x 200 and the 640 x 400 screen at 4:3.
  SDL_Rect r;
  // Example: a 1000 x 600 window is wider than 4:3, so the screen is 800 x 600 at x 100, y 0, with
  // black bars left and right.
  if (w * 3 > h * 4) {
    r.h = h;
    r.w = h * 4 / 3;
  } else {
    r.w = w;
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

std::optional<Millis> SdlHost::Present(bool force) {
  Machine& m = *machine_;
  // Pending drawing is flushed first so that the video generation reflects it before the
  // comparison.
  m.video().FlushPendingDrawing();
  const bool changed =
      force || m.video().Generation() != shown_video_ || m.mouse().Generation() != shown_pointer_;
  if (!changed) return std::nullopt;
  const Millis now = Ticks();
  // Throttled frames return the time until one is allowed: last shown at 100 and now 110 gives 6.
  // The shown generations stay old, so the change is still pending next time.
  if (!force && now - last_present_ < kFrameInterval) {
    return kFrameInterval - (now - last_present_);
  }
  last_present_ = now;
  shown_video_ = m.video().Generation();
  shown_pointer_ = m.mouse().Generation();

  Frame frame = m.video().Render();
  DrawPointer(frame, m.mouse());
  // A new texture is made whenever the frame size changes, as between the 640 x 200 and 640 x 400
  // screens.
  if (!texture_ || frame.width != texture_width_ || frame.height != texture_height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    texture_width_ = frame.width;
    texture_height_ = frame.height;
  }
  if (!texture_) return std::nullopt;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    const auto& palette = Video::Palette();
    for (int y = 0; y < frame.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* src =
          frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
      // The low four bits index the 16-colour palette; the alpha byte is forced opaque.
      for (int x = 0; x < frame.width; ++x) row[x] = 0xFF000000u | palette[src[x] & 0x0F];
    }
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst = ScreenRect();
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  return std::nullopt;
}

std::optional<Millis> SdlHost::NextDue() {
  return speaker_.Tidy();
}

bool SdlHost::AwaitEvents(Millis timeout_ms) {
  Events events;
  SDL_Event event;
  // A negative timeout waits with no limit.
  const int got = timeout_ms < 0 ? SDL_WaitEvent(&event)
                                 : SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms));
  if (got) {
    // After the first event, everything already queued is handled too, so one call takes a whole
    // burst.
    Handle(event, nullptr, events);
    while (SDL_PollEvent(&event)) Handle(event, nullptr, events);
  }
  return events.input;
}

void SdlHost::ProgramTick(ProgramPort& port, Millis quiet_ms) {
  // The script only plays while it has lines left; it runs on SDL's real-time ticks.
  if (!Live()) player_.OnProgramTick(*machine_, port, quiet_ms, Ticks());
  Events events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, &port, events);
  Present();
}

void SdlHost::Handle(const SDL_Event& event, ProgramPort* port, Events& events) {
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Exposing or resizing can lose the window's contents, so the frame is drawn again even
        // when unchanged.
        Present(true);
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // Leaving the window brings the system cursor back; HandleMouseMotion hides it again over
        // the screen.
        system_cursor_shown_ = true;
        SDL_ShowCursor(SDL_ENABLE);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, port, events);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text, port, events);
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseMotion(event.button.x, event.button.y);
      HandleMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, events);
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key, ProgramPort* port, Events& events) {
  if (!Live()) return;  // the script plays: live keys wait until it has run out
  Keyboard& keyboard = machine_->keyboard();
  const std::uint16_t mod = key.keysym.mod;
  const std::uint8_t shift = ShiftStateOfSdlMods(mod);
  // The shift state is synced on every key event, up or down, so modifiers are tracked even for
  // keys that have no key word.
  if (shift != keyboard.ShiftState()) {
    keyboard.SetShiftState(shift);
    events.input = true;  // the break chord is a matter of the shift keys alone
  }
  if (key.type != SDL_KEYDOWN) return;
  suppress_text_ = false;
  // Ctrl-Break becomes a Break on the port, or key word 0 in the machine's buffer; any text event
  // that follows is dropped.
  if (IsCtrlBreak(key.keysym.scancode, mod)) {
    suppress_text_ = true;
    if (port) {
      port->Break();
    } else {
      keyboard.Push(0x0000);
    }
    events.input = true;
    return;
  }
  const auto word = KeyWordOfSdlKey(key.keysym.scancode, key.keysym.sym, mod);
  if (!word) return;
  // With Ctrl or Alt some systems still send the key's character as text.
  suppress_text_ = (mod & (KMOD_CTRL | KMOD_ALT)) != 0;
  if (port) {
    constexpr std::uint16_t kCtrlC = 0x2E03;
    // Ctrl-C typed to an outside program is sent as a Break rather than a key.
    if (*word == kCtrlC) {
      port->Break();
    } else {
      port->TypeKey(*word);
    }
  } else {
    keyboard.Push(*word);
  }
  events.input = true;
}

void SdlHost::HandleText(const char* utf8, ProgramPort* port, Events& events) {
  if (!Live()) return;
  if (suppress_text_) {
    suppress_text_ = false;
    return;
  }
  std::string_view text(utf8);
  if (port) {
    // An outside program gets the raw UTF-8, without code page 437 mapping.
    port->TypeText(text);
    events.input = true;
    return;
  }
  while (!text.empty()) {
    const auto decoded = DecodeUtf8(text);
    // Invalid UTF-8 stops the rest of this text; characters with no code page 437 byte are
    // skipped.
    if (!decoded) break;
    if (const auto byte = UnicodeToCp437(decoded->c)) {
      machine_->keyboard().Push(CharKeyWord(*byte));
      events.input = true;
    }
    text.remove_prefix(decoded->length);
  }
}

void SdlHost::HandleMouseMotion(int x, int y) {
  const SDL_Rect r = ScreenRect();
  const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  // Over the screen only the program's own pointer shows.
  if (inside == system_cursor_shown_) {
    system_cursor_shown_ = !inside;
    SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
  }
  // The cursor is managed even while the script plays, but the machine's pointer moves only once
  // input is live. The position within r scales to 0 up to Mouse::kWidth - 1 and Mouse::kHeight -
  // 1; the far edge x = r.x + r.w - 1 stays below kWidth.
  if (!Live() || r.w <= 0 || r.h <= 0) return;
  machine_->mouse().HostMoved((x - r.x) * Mouse::kWidth / r.w, (y - r.y) * Mouse::kHeight / r.h);
}

void SdlHost::HandleMouseButton(std::uint8_t button, bool down, Events& events) {
  if (!Live()) return;
  std::uint16_t bit = 0;
  if (button == SDL_BUTTON_LEFT) bit = kMouseLeft;
  if (button == SDL_BUTTON_RIGHT) bit = kMouseRight;
  if (button == SDL_BUTTON_MIDDLE) bit = kMouseMiddle;
  if (bit == 0) return;
  // buttons_ keeps every held button across events, so releasing one leaves the others held.
  buttons_ = down ? static_cast<std::uint16_t>(buttons_ | bit)
                  : static_cast<std::uint16_t>(buttons_ & ~bit);
  machine_->mouse().HostButtons(buttons_);
  events.input = true;
}

void SdlHost::HoldExitReport(std::string_view text) {
  exit_report_.append(text);
  // Someone who started the shell from a desktop reads it before the window goes.
  if (!CloseRequested()) Wait(WaitKind::kInput, std::nullopt);
}

}  // namespace pc
