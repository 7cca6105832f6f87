#pragma once
// The PC speaker: a tone on, a tone off. The host makes it audible (or not).

namespace pc {

class Host;

class Speaker {
 public:
  explicit Speaker(Host& host) : host_(host) {}
  void Sound(unsigned hz);
  void NoSound();
  unsigned CurrentTone() const { return tone_; }

 private:
  Host& host_;
  unsigned tone_ = 0;
};

}  // namespace pc
