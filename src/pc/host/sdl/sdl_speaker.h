#pragma once
// The PC speaker through SDL audio: a square wave of the tone's frequency until
// silenced. The audio device is opened at the first tone and closed again after a
// while of silence, so a quiet program costs no CPU. Without an audio device the
// speaker stays mute.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace pc {

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void SetMute(bool mute) { mute_ = mute; }
  void Tone(unsigned hz);
  void Silence();
  // Closes the device once it has been silent long enough; returns in how many
  // milliseconds to call again (nullopt: no need).
  std::optional<std::int64_t> Tidy();

 private:
  bool Open();
  void Close();
  static void Fill(void* self, Uint8* stream, int bytes);

  bool mute_ = false;
  bool unavailable_ = false;  // opening failed once: no audio device here
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  std::uint64_t silent_since_ = 0;
  // Shared with the audio callback, changed only under the device lock.
  unsigned hz_ = 0;
  double phase_ = 0;  // position within the current period, 0..1
};

}  // namespace pc
