#pragma once
// The logo screen: the emblem, the name in large block letters and the version,
// drawn into the output window; it waits up to five seconds or until a key.

namespace pc {
class Machine;
}

namespace korvane::screen {

class GraphicsScreen;

class Logo {
 public:
  static constexpr int kEmblemScale = 4;
  static constexpr int kWaitMs = 5000;

  Logo(pc::Machine& machine, GraphicsScreen& graphics) : machine_(machine), graphics_(graphics) {}

  // The caller has filled the output window black; afterwards it is cleared
  // again and the caller redraws its text. The key that ends the wait is
  // discarded.
  void ShowLogo();

  // The pen position where the emblem starts.
  int EmblemStartX = 184;
  int EmblemStartY = 82;

 private:
  pc::Machine& machine_;
  GraphicsScreen& graphics_;
};

}  // namespace korvane::screen
