#pragma once
// A headless host playing a script that lets a test look in at every wait:
// `on_wait` runs before the script's next line; texts drawn (also with their
// places) and tones are kept.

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
    if (text.advance != 8) return;
    texts.push_back(pc::Cp437ToUtf8(text.text));
    placed.push_back(std::to_string(text.x) + " " + std::to_string(text.y) + " " +
                     std::to_string(text.style) + " " + texts.back());
  }
  void Tone(unsigned hz) override { tones.push_back(hz); }
  std::function<void()> on_wait;
  int waits = 0;
  std::vector<std::string> texts;   // every text drawn, in order
  std::vector<std::string> placed;  // the same, each as "X Y STYLE TEXT"
  std::vector<unsigned> tones;
};

}  // namespace korvane::test
