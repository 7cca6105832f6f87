#pragma once
// The screen saver: four line-art animations in turn on a cleared screen until a
// key or a mouse button. "/" switches to the next animation. The caller puts the
// screen away before and brings it back after.

#include <cstdint>
#include <deque>

namespace pc {
class Machine;
}

namespace korvane::screen {

class GraphicsScreen;
class MouseUnit;

// The colour of successive steps: 1..15, advancing every `period + 1` steps.
struct ColourCycle {
  int colour = 1;
  int counter = 0;
  int period = 0;
  void Start(int n);
  void Step();
};

class ScreenSaver {
 public:
  static constexpr int kAnimationCount = 4;
  // An animation ends by itself after this many steps and one more.
  static constexpr int kStepLimit = 4000;

  ScreenSaver(pc::Machine& machine, GraphicsScreen& graphics, MouseUnit& mouse)
      : machine_(machine), graphics_(graphics), mouse_(mouse) {}

  // Runs until any key but "/" or a mouse button; the key is discarded.
  void Run();
  // A mouse button is down or a key is waiting (or the host asked to end).
  bool SaverStopTest();

  // The next animation to run, 1..4; kept from one run to the next.
  int SaverAnimation = 1;

 private:
  enum class Shape { kLine, kRectangle, kStar };
  struct TrailRecord {
    int z = 0, x = 0, y = 0;
    double angle = 0;
  };
  struct MovingFigure {
    int z = 0, x = 0, y = 0;
    double angle = 0;
    int dx = 0, dy = 0;
    std::deque<TrailRecord> trail;  // at most 15 records, oldest first
  };
  struct Point {
    int x = 0, y = 0;
  };

  void RunAnimation(int number);
  // Each runs until its step limit or the stop test.
  void FigureAnimation(Shape shape_a, Shape shape_b);
  void CircleAnimation();
  void RandomLineAnimation();
  // Step delay, after the stop test; false when the animation is to end.
  bool EndOfStep(int& steps, int delay_ms);

  void MoveAndDraw(MovingFigure& figure, int colour, Shape shape, bool use_cos);
  void EraseOldest(MovingFigure& figure, Shape shape);
  void DrawShape(const TrailRecord& r, Shape shape, int colour);
  void Star(int x0, int y0, int size, double angle, int colour);
  void MirroredCircles(Point p, int colour);
  void MirroredLines(Point from, Point to, int colour);

  void Seed(std::uint32_t seed) { random_state_ = seed; }
  // 0 .. n - 1.
  int Random(int n);

  pc::Machine& machine_;
  GraphicsScreen& graphics_;
  MouseUnit& mouse_;
  ColourCycle cycle_;
  bool button_seen_ = false;
  std::uint32_t random_state_ = 0;
};

}  // namespace korvane::screen
