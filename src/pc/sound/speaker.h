#pragma once
// The PC speaker: a tone on, a tone off. The host makes it audible (or not).

#include <optional>

#include "pc/clock.h"

namespace pc {

class Host;

class Speaker {
 public:
  explicit Speaker(Host& host) : host_(host) {}
  void Sound(unsigned hz);
  void NoSound();
  unsigned CurrentTone() const { return tone_; }

  // A tone of `hz` for `ms` from `now` that ends at a later Update, so nothing
  // waits for it; a bell that comes while one sounds is taken into it.
  void Bell(unsigned hz, Millis ms, Millis now);
  // Ends a bell whose time has passed.
  void Update(Millis now);

 private:
  Host& host_;
  unsigned tone_ = 0;
  std::optional<Millis> bell_until_;
};

}  // namespace pc
