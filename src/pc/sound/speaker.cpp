#include "pc/sound/speaker.h"

#include "pc/host.h"

namespace pc {

void Speaker::Sound(unsigned hz) {
  tone_ = hz;
  host_.Tone(hz);
}

void Speaker::NoSound() {
  tone_ = 0;
  host_.Silence();
}

}  // namespace pc
