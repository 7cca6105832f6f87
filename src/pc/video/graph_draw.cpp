// The library's drawing: pixels, spans, lines, bars, circles and text.

#include <algorithm>
#include <cstdlib>

#include "pc/video/graph.h"
#include "pc/video/video.h"

namespace pc {

// Takes absolute coordinates; the screen bounds always apply, the view port bounds only when
// clipping is on.
bool Graph::Visible(int ax, int ay) const {
  if (ax < 0 || ay < 0 || ax >= Video::kWidth || ay >= Video::kHeight) return false;
  return !view_.clip || (ax >= view_.x1 && ax <= view_.x2 && ay >= view_.y1 && ay <= view_.y2);
}

void Graph::Plot(int ax, int ay, std::uint8_t colour) {
  if (!Visible(ax, ay)) return;
  // Offset within the active page: ay rows of kBytesPerRow bytes plus ax / 8, with the leftmost
  // pixel of a byte in bit 7.
  const auto offset = PageBase() + static_cast<std::uint32_t>(ay * Video::kBytesPerRow + ax / 8);
  // SetBits writes all four planes whatever the map mask holds.
  video_.planes().SetBits(offset, static_cast<std::uint8_t>(0x80 >> (ax & 7)), colour);
}

std::uint8_t Graph::PixelAt(int ax, int ay) const {
  // Reads ignore view-port clipping; pixels off the screen read as colour 0.
  if (ax < 0 || ay < 0 || ax >= Video::kWidth || ay >= Video::kHeight) return 0;
  return video_.planes().Pixel(PageBase(), ax, ay);
}

// The endpoints may come in any order; they are clamped to the screen and then, with clipping on,
// to the view port.
void Graph::Span(int ax1, int ax2, int ay, std::uint8_t colour) {
  int lo = std::max(std::min(ax1, ax2), 0);
  int hi = std::min(std::max(ax1, ax2), Video::kWidth - 1);
  if (view_.clip) {
    if (ay < view_.y1 || ay > view_.y2) return;
    lo = std::max(lo, view_.x1);
    hi = std::min(hi, view_.x2);
  }
  if (ay < 0 || ay >= Video::kHeight || lo > hi) return;
  const auto row = PageBase() + static_cast<std::uint32_t>(ay * Video::kBytesPerRow);
  for (int byte = lo / 8; byte <= hi / 8; ++byte) {
    // Each byte gets a mask for the part of the span inside it. Example: lo = 5, hi = 18 gives 07h
    // for byte 0, FFh for byte 1 and E0h for byte 2.
    const int first = std::max(lo, byte * 8) - byte * 8;
    const int last = std::min(hi, byte * 8 + 7) - byte * 8;
    const auto mask = static_cast<std::uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
    video_.planes().SetBits(row + static_cast<std::uint32_t>(byte), mask, colour);
  }
}

void Graph::PutPixel(int x, int y, int colour) {
  // Converts view-relative coordinates to absolute ones and keeps only the four colour bits.
  Plot(x + view_.x1, y + view_.y1, static_cast<std::uint8_t>(colour & 15));
}

int Graph::GetPixel(int x, int y) const {
  return PixelAt(x + view_.x1, y + view_.y1);
}

void Graph::MoveTo(int x, int y) {
  // The current point is stored view-relative; Line adds the view port's origin when it draws.
  cp_x_ = x;
  cp_y_ = y;
}

// Integer Bresenham over absolute coordinates; both endpoints are plotted, and dy is kept negative
// so that a single error term serves both axes.
void Graph::ThinLine(int ax1, int ay1, int ax2, int ay2) {
  const int dx = std::abs(ax2 - ax1);
  const int dy = -std::abs(ay2 - ay1);
  const int sx = ax1 < ax2 ? 1 : -1;
  const int sy = ay1 < ay2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(ax1, ay1, colour_);
    if (ax1 == ax2 && ay1 == ay2) break;
    const int e2 = 2 * err;
    // Both steps can fire in one pass, which moves the point diagonally.
    if (e2 >= dy) {
      err += dy;
      ax1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay1 += sy;
    }
  }
}

void Graph::Line(int x1, int y1, int x2, int y2) {
  const int ax1 = x1 + view_.x1, ay1 = y1 + view_.y1;
  const int ax2 = x2 + view_.x1, ay2 = y2 + view_.y1;
  if (thickness_ == kNormWidth) {
    ThinLine(ax1, ay1, ax2, ay2);
    return;
  }
  // A thick line is three lines side by side across its main direction.
  const bool flat = std::abs(ax2 - ax1) >= std::abs(ay2 - ay1);
  for (int d = -1; d <= 1; ++d) {
    if (flat) {
      ThinLine(ax1, ay1 + d, ax2, ay2 + d);
    } else {
      ThinLine(ax1 + d, ay1, ax2 + d, ay2);
    }
  }
}

void Graph::LineTo(int x, int y) {
  Line(cp_x_, cp_y_, x, y);
  MoveTo(x, y);
}

void Graph::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Graph::Bar(int x1, int y1, int x2, int y2) {
  // An empty fill paints colour 0 instead of the fill colour.
  const std::uint8_t colour = fill_pattern_ == kEmptyFill ? 0 : fill_colour_;
  const int top = std::min(y1, y2) + view_.y1;
  const int bottom = std::max(y1, y2) + view_.y1;
  // Each row goes through Span, which clamps and clips horizontally, so the x corners may come in
  // any order.
  for (int ay = top; ay <= bottom; ++ay) Span(x1 + view_.x1, x2 + view_.x1, ay, colour);
}

void Graph::Circle(int x, int y, int radius) {
  const int cx = x + view_.x1, cy = y + view_.y1;
  // 640 x 200 on a 4:3 screen: a pixel is 2.4 times as high as it is wide.
  const long a = std::abs(radius);
  // Rounds a * 5 / 12 (about 1 / 2.4) to the nearest integer: a = 10 gives (50 + 6) / 12 = 4, a =
  // 1 gives 0.
  const long b = (a * 5 + 6) / 12;
  auto plot4 = [&](long px, long py) {
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    Plot(cx + ix, cy + iy, colour_);
    Plot(cx - ix, cy + iy, colour_);
    Plot(cx + ix, cy - iy, colour_);
    Plot(cx - ix, cy - iy, colour_);
  };
  if (b == 0) {
    for (long px = 0; px <= a; ++px) plot4(px, 0);
    return;
  }
  // Midpoint ellipse, region 1 (slope above -1) then region 2.
  const long a2 = a * a, b2 = b * b;
  long px = 0, py = b;
  // The decision value at the midpoint (1, b - 1/2), multiplied by 4 to keep it integral.
  long d1 = 4 * b2 - 4 * a2 * b + a2;
  // Region 1 lasts while the slope's magnitude is below 1, that is while b²x < a²y.
  while (b2 * px < a2 * py) {
    plot4(px, py);
    if (d1 < 0) {
      d1 += 4 * b2 * (2 * px + 3);
    } else {
      d1 += 4 * b2 * (2 * px + 3) + 4 * a2 * (-2 * py + 2);
      --py;
    }
    ++px;
  }
  // The region 2 decision value at the midpoint (x + 1/2, y - 1), again multiplied by 4.
  long d2 = b2 * (2 * px + 1) * (2 * px + 1) + 4 * a2 * (py - 1) * (py - 1) - 4 * a2 * b2;
  // Runs until py passes 0, so the points on the horizontal axis are plotted.
  while (py >= 0) {
    plot4(px, py);
    if (d2 > 0) {
      d2 += 4 * a2 * (-2 * py + 3);
    } else {
      d2 += 4 * b2 * (2 * px + 2) + 4 * a2 * (-2 * py + 3);
      ++px;
    }
    --py;
  }
}

void Graph::OutTextXY(int x, int y, std::string_view text) {
  int ax = x + view_.x1;
  const int ay = y + view_.y1;
  for (const char c : text) {
    // Glyphs come from the driver image, so slots the program rewrote draw as rewritten. Casting
    // to uint8_t lets bytes 128..255 index the upper glyphs.
    const std::size_t glyph = kFontTableOffset + 8u * static_cast<std::uint8_t>(c);
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = driver_image_[glyph + static_cast<std::size_t>(row)];
      for (int col = 0; col < 8; ++col) {
        // Only set glyph bits are plotted; the pixels under clear bits keep their colour.
        if (bits & (0x80 >> col)) Plot(ax + col, ay + row, colour_);
      }
    }
    // A fixed 8-pixel advance, matching TextWidth.
    ax += 8;
  }
}

}  // namespace pc
