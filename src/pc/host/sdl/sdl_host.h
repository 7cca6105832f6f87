#pragma once
// A resizable window: the screen at 4:3 with nearest-neighbour scaling, keys and
// mouse from the window, tones through SDL audio. A --keys script plays first;
// live input counts once it has run out.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pc/host.h"
#include "pc/host/scripted_host.h"
#include "pc/host/sdl/sdl_speaker.h"
#include "pc/host_options.h"

namespace pc {

class SdlHost : public LiveHost {
 public:
  // Opens the window; on failure returns nothing and says why in `error`.
  static std::unique_ptr<SdlHost> Create(const HostOptions& options, std::string& error,
                                         bool& unavailable);
  ~SdlHost() override;

  void Attach(Machine& machine) override;
  void ProgramTick(ProgramPort& port, Millis quiet_ms) override;
  void Tone(unsigned hz) override { speaker_.Tone(hz); }
  void Silence() override { speaker_.Silence(); }
  void ConsoleEcho(std::string_view /*bytes*/) override {}
  void HoldExitReport(std::string_view text) override;

 private:
  explicit SdlHost(std::vector<ScriptLine> lines);
  bool OpenWindow(const std::string& title, std::string& error);

  // What the events of one pass brought.
  struct Events {
    bool input = false;  // a key, a button or a change of the shift keys
  };
  // Handles one event; `port` is the running outside program, if any.
  void Handle(const SDL_Event& event, ProgramPort* port, Events& events);
  void HandleKey(const SDL_KeyboardEvent& key, ProgramPort* port, Events& events);
  void HandleText(const char* utf8, ProgramPort* port, Events& events);
  void HandleMouseMotion(int x, int y);
  void HandleMouseButton(std::uint8_t button, bool down, Events& events);

  // Presents the screen when it changed, at most 60 times a second; returns how
  // long until a held-back frame is due (nullopt when none is).
  std::optional<Millis> Present(bool force = false) override;
  std::optional<Millis> NextDue() override;
  bool AwaitEvents(Millis timeout_ms) override;
  SDL_Rect ScreenRect() const;  // where the screen sits in the window

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;

  SdlSpeaker speaker_;

  std::uint64_t shown_video_ = ~std::uint64_t{0};
  std::uint64_t shown_pointer_ = ~std::uint64_t{0};
  Millis last_present_ = -1000;
  std::uint16_t buttons_ = 0;
  bool suppress_text_ = false;  // the text of a key press already given as a key word
  bool system_cursor_shown_ = true;
  std::string exit_report_;  // printed to standard output once the window is gone
};

}  // namespace pc
