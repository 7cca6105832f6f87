#include "pc/host/sdl/sdl_speaker.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pc {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Whether this machine has a sound server or a sound card to play on. Without one
// the audio library would try its fallbacks and write their errors on standard
// error for every tone; the speaker is then quietly mute. A driver or server the
// user names is always tried.
bool SoundDeviceThere() {
  if (Set("SDL_AUDIODRIVER") || Set("PULSE_SERVER")) return true;
  namespace fs = std::filesystem;
  std::error_code error;
  if (Set("XDG_RUNTIME_DIR")) {
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    if (fs::exists(runtime / "pulse/native", error) || fs::exists(runtime / "pipewire-0", error)) {
      return true;
    }
  }
  for (const auto& entry : fs::directory_iterator("/dev/snd", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;  // a playback device
  }
  return false;
}

// Loud enough to hear, far from clipping: the speaker was never gentle, but a
// full-scale square wave through headphones is unpleasant.
constexpr std::int16_t kAmplitude = 4000;
// Beeps come in bursts (a message box, the saver): keep the device that long.
constexpr std::uint64_t kCloseAfterSilenceMs = 2000;

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  Close();
}

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (mute_ || unavailable_) return false;
  unavailable_ = true;
  if (!SoundDeviceThere() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSpeaker::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  unavailable_ = false;
  rate_ = have.freq;
  return true;
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlSpeaker::Tone(unsigned hz) {
  if (hz == 0) {
    Silence();
    return;
  }
  if (!Open()) return;
  SDL_LockAudioDevice(device_);
  // Frequencies above what this rate can carry are silence, as the speaker's cone
  // could not follow them either.
  hz_ = hz < static_cast<unsigned>(rate_ / 2) ? hz : 0;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::Silence() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  hz_ = 0;
  SDL_UnlockAudioDevice(device_);
  silent_since_ = SDL_GetTicks64();
}

std::optional<std::int64_t> SdlSpeaker::Tidy() {
  if (device_ == 0 || hz_ != 0) return std::nullopt;
  const std::uint64_t silent = SDL_GetTicks64() - silent_since_;
  if (silent >= kCloseAfterSilenceMs) {
    Close();
    return std::nullopt;
  }
  return static_cast<std::int64_t>(kCloseAfterSilenceMs - silent);
}

void SdlSpeaker::Fill(void* self, Uint8* stream, int bytes) {
  auto& s = *static_cast<SdlSpeaker*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int samples = bytes / static_cast<int>(sizeof(std::int16_t));
  const double step = s.rate_ > 0 ? static_cast<double>(s.hz_) / s.rate_ : 0;
  for (int i = 0; i < samples; ++i) {
    if (s.hz_ == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = s.phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    s.phase_ += step;
    if (s.phase_ >= 1) s.phase_ -= 1;
  }
}

}  // namespace pc
