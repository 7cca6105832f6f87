// The four animations of the screen saver.

#include <cmath>
#include <numbers>

#include "pc/machine.h"
#include "screen/graphics_screen.h"
#include "screen/screen_saver.h"

namespace korvane::screen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFigureDelay = 25;
constexpr int kCircleDelay = 20;
constexpr int kRandomLineDelay = 25;
constexpr std::size_t kTrailRecords = 15;
// The point queues hold 4 bytes a point and drop the oldest beyond 240 bytes.
constexpr std::size_t kQueuePoints = 60;

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

// The angle steps 0.1 and wraps past pi to -pi; z maps its sine or cosine onto 0..640, angle 0
// giving 320 with sine and 640 with cosine.
void ScreenSaver::MoveAndDraw(MovingFigure& f, int colour, Shape shape, bool use_cos) {
  f.x += f.dx;
  f.y += f.dy;
  f.angle += 0.1;
  // A star's x is its size in DrawShape, so it bounces between about 10 and 60 instead of across
  // the screen.
  if (shape == Shape::kStar) {
    if (f.x > 60) f.dx = -2;
    if (f.x < 10) f.dx = 2;
  } else {
    if (f.x > 636) f.dx = -2;
    if (f.x < 4) f.dx = 2;
  }
  if (f.y > 196) f.dy = -2;
  if (f.y < 4) f.dy = 2;
  if (f.angle > kPi) f.angle = -kPi;
  f.z = Round(320 * (use_cos ? std::cos(f.angle) : std::sin(f.angle)) + 320);
  // The record drawn is the one queued, so EraseOldest can draw it again in colour 0.
  const TrailRecord r{f.z, f.x, f.y, f.angle};
  f.trail.push_back(r);
  DrawShape(r, shape, colour);
}

void ScreenSaver::EraseOldest(MovingFigure& f, Shape shape) {
  // Called after each draw: a trail reaching 15 records loses its oldest, so at most 15 shapes of
  // a figure are on the screen.
  if (f.trail.size() < kTrailRecords) return;
  DrawShape(f.trail.front(), shape, 0);
  f.trail.pop_front();
}

void ScreenSaver::DrawShape(const TrailRecord& r, Shape shape, int colour) {
  pc::Graph& graph = machine_.video().graph();
  graph.SetColor(NormaliseColour(colour));
  switch (shape) {
    case Shape::kLine:
      // The record's x modulo 200 gives a row in 0..199.
      graph.Line(r.z, r.x % 200, r.x, r.y % 200);
      break;
    case Shape::kRectangle:
      graph.Rectangle(r.z, r.x % 200, r.x, r.y % 200);
      break;
    case Shape::kStar:
      Star(r.z, r.y, r.x, r.angle, colour);
      break;
  }
}

// Five strokes each turned 4pi/5 (144 degrees) trace a pentagram that returns to about (x0, y0), a
// tip rather than the centre.
void ScreenSaver::Star(int x0, int y0, int size, double angle, int colour) {
  pc::Graph& graph = machine_.video().graph();
  graph.SetColor(NormaliseColour(colour));
  int x = x0;
  int y = y0;
  for (int i = 1; i <= 5; ++i) {
    const double a = i * 4 * kPi / 5 + angle;
    const int nx = x + Round(size * std::cos(a));
    const int ny = y + Round(size * std::sin(a));
    graph.Line(x, y, nx, ny);
    x = nx;
    y = ny;
  }
}

void ScreenSaver::FigureAnimation(Shape shape_a, Shape shape_b) {
  // The figures start in opposite corners moving towards each other; b's colour 16 - colour runs
  // 15 down to 1 while a's runs up, each held for 32 steps.
  MovingFigure a{0, 4, 4, -kPi, 2, 2, {}};
  MovingFigure b{0, 636, 196, 0, -2, -2, {}};
  cycle_.Start(32);
  int steps = 0;
  do {
    MoveAndDraw(a, cycle_.colour, shape_a, false);
    MoveAndDraw(b, 16 - cycle_.colour, shape_b, true);
    EraseOldest(a, shape_a);
    EraseOldest(b, shape_b);
    cycle_.Step();
  } while (EndOfStep(steps, kFigureDelay));
}

void ScreenSaver::MirroredCircles(Point p, int colour) {
  pc::Graph& graph = machine_.video().graph();
  graph.SetColor(NormaliseColour(colour));
  graph.Circle(p.x, p.y, 20);
  graph.Circle(640 - p.x, p.y, 20);
  graph.Circle(p.x, 200 - p.y, 20);
  graph.Circle(640 - p.x, 200 - p.y, 20);
}

void ScreenSaver::CircleAnimation() {
  cycle_.Start(1);
  Point p{20, 20};
  int dx = 4;
  int dy = 4;
  std::deque<Point> queue;
  int steps = 0;
  do {
    MirroredCircles(p, cycle_.colour);
    queue.push_back(p);
    p.x += dx;
    p.y += dy;
    if (p.x < 22) dx = 4;
    if (p.x > 618) dx = -4;
    if (p.y < 22) dy = 4;
    if (p.y > 178) dy = -4;
    cycle_.Step();
    // With more than 60 positions queued, the oldest is redrawn in colour 0, leaving 60 sets of
    // circles on screen.
    if (queue.size() > kQueuePoints) {
      MirroredCircles(queue.front(), 0);
      queue.pop_front();
    }
  } while (EndOfStep(steps, kCircleDelay));
}

void ScreenSaver::MirroredLines(Point from, Point to, int colour) {
  GraphicsScreen& g = graphics_;
  pc::Machine& m = machine_;
  g.DrawLine(m, from.x, from.y, to.x, to.y, colour);
  g.DrawLine(m, 640 - from.x, from.y, 640 - to.x, to.y, colour);
  g.DrawLine(m, from.x, 200 - from.y, to.x, 200 - to.y, colour);
  g.DrawLine(m, 640 - from.x, 200 - from.y, 640 - to.x, 200 - to.y, colour);
}

void ScreenSaver::RandomLineAnimation() {
  pc::Graph& graph = machine_.video().graph();
  cycle_.Start(1);
  graph.SetLineStyle(pc::kThickWidth);
  Point pen{319, 99};
  // The eraser follows the pen 60 points behind; each erased segment is one drawn earlier,
  // starting from the same centre point.
  Point eraser{319, 99};
  std::deque<Point> queue;
  int steps = 0;
  do {
    Point next;
    do {
      // Length 12, 24 or 36; each axis moves -1, 0 or +1 times it, doubled across; a point off the
      // screen is drawn again.
      const int length = 12 * (Random(3) + 1);
      next = {pen.x + 2 * length * (Random(3) - 1), pen.y + length * (Random(3) - 1)};
    } while (next.x < 0 || next.x > 639 || next.y < 0 || next.y > 199);
    MirroredLines(pen, next, cycle_.colour);
    cycle_.Step();
    queue.push_back(next);
    pen = next;
    if (queue.size() > kQueuePoints) {
      const Point oldest = queue.front();
      queue.pop_front();
      MirroredLines(eraser, oldest, 0);
      eraser = oldest;
    }
  } while (EndOfStep(steps, kRandomLineDelay));
  // Thick lines stay set on the driver, so normal width is put back.
  graph.SetLineStyle(pc::kNormWidth);
}

}  // namespace korvane::screen
