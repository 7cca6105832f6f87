// Renders the fonts, the pictures and the logo drawing into PNG files as the
// 640 x 200 screen shows them on a 4:3 display (pixels 2.4 times as high as wide),
// for looking at while drawing.  preview_art OUTDIR

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/assets.h"

namespace {

// Each pixel holds a palette index (0 background, 1 ink, 2 grid) in row-major order; Write maps
// these to colours, so only 0..2 may be stored.
struct Canvas {
  int w, h;
  std::vector<unsigned char> px;  // 0 background, 1 ink, 2 grid
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<std::size_t>(width * height), 0) {}
  // Points outside the canvas are dropped, so glyphs, lines and letters that run past an edge are
  // clipped.
  void Set(int x, int y, unsigned char v) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y * w + x)] = v;
  }
};

// Only set bits are inked, so earlier grid or ink under clear bits stays; all 8 columns are read,
// and kFont6 glyphs simply leave bits 1..0 clear.
void Glyph(Canvas& c, const std::uint8_t* g, int x0, int y0) {
  for (int r = 0; r < 8; ++r) {
    for (int b = 0; b < 8; ++b) {
      if (g[r] & (0x80 >> b)) c.Set(x0 + b, y0 + r, 1);
    }
  }
}

// Bresenham's line with dy kept negative; both ends are inked. Example (0,0) to (2,1): err starts
// at 1, giving points (0,0), (1,1), (2,1).
void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    c.Set(x1, y1, 1);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

// Each canvas pixel becomes an sx by sy block of RGB; failing to open the file ends the program
// with status 1.
void Write(const Canvas& c, const std::string& path, int sx, int sy) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(1);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(c.w * sx), static_cast<png_uint_32>(c.h * sy), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(static_cast<std::size_t>(c.w * sx * 3));
  const unsigned char colours[3][3] = {{255, 255, 255}, {0, 0, 0}, {200, 200, 255}};
  for (int y = 0; y < c.h * sy; ++y) {
    for (int x = 0; x < c.w * sx; ++x) {
      // Dividing by sy and sx maps each output pixel back to its canvas pixel.
      const unsigned char* rgb = colours[c.px[static_cast<std::size_t>((y / sy) * c.w + x / sx)]];
      for (int k = 0; k < 3; ++k) row[static_cast<std::size_t>(x * 3 + k)] = rgb[k];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void Font(const std::string& path, const std::uint8_t* font) {
  // 16 x 16 glyphs with a one-pixel grid line between cells.
  Canvas c(16 * 9 + 1, 16 * 9 + 1);
  // Grid lines fall on multiples of 9, so each glyph sits one pixel inside its cell: code 65 lands
  // at x 10, y 37.
  for (int i = 0; i <= 16; ++i) {
    for (int k = 0; k < c.w; ++k) c.Set(k, i * 9, 2), c.Set(i * 9, k, 2);
  }
  for (int code = 0; code < 256; ++code)
    Glyph(c, font + code * 8, (code % 16) * 9 + 1, (code / 16) * 9 + 1);
  // Pixels 4 wide by 10 high, taller than wide as on the screen.
  Write(c, path, 4, 10);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  Font(dir + "/font8.png", assets::kFont8.data());
  Font(dir + "/font6.png", assets::kFont6.data());
  // The nine pictures side by side in three rows.
  Canvas pics(3 * 96, 3 * 64);
  for (int n = 0; n < 9; ++n) {
    // Each 88 x 56 picture sits in a 96 x 64 slot with a 4-pixel margin.
    const int x0 = (n % 3) * 96 + 4, y0 = (n / 3) * 64 + 4;
    for (int r = 0; r < 7; ++r) {
      for (int cell = 0; cell < 11; ++cell) {
        Glyph(pics, &assets::kIconSet[static_cast<std::size_t>(n * 616 + r * 88 + cell * 8)],
              x0 + cell * 8, y0 + r * 8);
      }
    }
  }
  Write(pics, dir + "/pictures.png", 3, 7);
  // The logo as the output window shows it.
  Canvas logo(496, 200);
  int x = 184, y = 82;
  // Four digits a move; a trailing partial move is ignored. Digits "2218" give dx 2, dy -2: 16
  // pixels right and 8 up.
  for (std::size_t i = 0; i + 4 <= assets::kEmblemPath.size(); i += 4) {
    const int dx = std::stoi(std::string(assets::kEmblemPath.substr(i, 2))) - 20;
    const int dy = std::stoi(std::string(assets::kEmblemPath.substr(i + 2, 2))) - 20;
    Line(logo, x, y, x + dx * 8, y + dy * 4);
    x += dx * 8, y += dy * 4;
  }
  // Each hex pair is one column, bit 0 on top; every set bit becomes a 4 x 4 block, k % 4 across
  // and k / 4 down.
  auto block = [&](int bx, int by, std::string_view hex) {
    for (std::size_t i = 0; i + 2 <= hex.size(); i += 2) {
      const int column = std::stoi(std::string(hex.substr(i, 2)), nullptr, 16);
      for (int bit = 0; bit < 8; ++bit) {
        if (column & (1 << bit)) {
          for (int k = 0; k < 16; ++k)
            logo.Set(bx + static_cast<int>(i / 2) * 4 + k % 4, by + bit * 4 + k / 4, 1);
        }
      }
    }
  };
  block(172, 86, assets::kNameBlockText1);
  block(126, 122, assets::kNameBlockText2);
  // Grid-coloured lines at rows 16 and 196.
  for (int k = 3; k <= 492; ++k) logo.Set(k, 16, 2), logo.Set(k, 196, 2);
  Write(logo, dir + "/logo.png", 2, 5);
  return 0;
}
