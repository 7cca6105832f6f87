#pragma once
// A headless host playing a script that lets a test look in at every wait:
// `on_wait` runs before the script's next line; texts drawn and tones are kept.

#include <functional>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/host/headless/headless_host.h"
#include "pc/host/script.h"

namespace korvane::test {

class HookedHost : public pc::HeadlessHost {
 public:
  explicit HookedHost(const std::string& script)
      : HeadlessHost(pc::ParseScript(script).lines, [](const std::string&) {}) {}
  void Wait(pc::WaitKind kind, std::optional<pc::Millis> until) override {
    ++waits;
    if (on_wait) on_wait();
    HeadlessHost::Wait(kind, until);
  }
  void TextDrawn(const pc::DrawnText& text) override {
    if (text.advance == 8) texts.push_back(pc::Cp437ToUtf8(text.text));
  }
  void Tone(unsigned hz) override { tones.push_back(hz); }
  std::function<void()> on_wait;
  int waits = 0;
  std::vector<std::string> texts;  // every text drawn, in order
  std::vector<unsigned> tones;
};

}  // namespace korvane::test
