/*
 * Passes tones to the host; Sound and NoSound cancel a bell, whose end Update checks.
 */
#include "pc/sound/speaker.h"

#include "pc/host.h"

namespace pc {

void Speaker::Sound(unsigned hz) {
  bell_until_.reset();
  tone_ = hz;
  host_.Tone(hz);
}

void Speaker::NoSound() {
  bell_until_.reset();
  tone_ = 0;
  host_.Silence();
}

void Speaker::Bell(unsigned hz, Millis ms, Millis now) {
  // A sounding bell is neither restarted nor lengthened.
  if (bell_until_ && now < *bell_until_) return;
  Sound(hz);
  bell_until_ = now + ms;
}

void Speaker::Update(Millis now) {
  if (bell_until_ && now >= *bell_until_) NoSound();
}

}  // namespace pc
