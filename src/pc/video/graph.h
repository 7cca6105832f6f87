#pragma once
// Our graphics library, in the shape of the old graphics-library interface the
// programs were written against: adapter detection, init and mode, active and
// visual page, view port with clipping, colours, line style and thickness, lines,
// rectangles, bars, circles, text in the built-in 8 x 8 font, and images. It draws
// into the adapter's planes, so direct plane code and library calls see the same
// memory. Coordinates are relative to the view port's top-left corner.
//
// The built-in font lives inside the driver image, a block of bytes the program can
// reach and rewrite (the shell puts its own glyphs into the letter slots before
// drawing a text).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pc {

class Video;

// Driver numbers as detection reports them.
enum GraphDriver : int {
  kNoGraphicsAdapter = -2,
  kDetect = 0,
  kCgaDriver = 1,
  kMcgaDriver = 2,
  kEgaDriver = 3,
  kEga64Driver = 4,
  kEgaMonoDriver = 5,
  kHercMonoDriver = 7,
  kVgaDriver = 9,
};

// Results of the last call that can fail.
enum GraphResult : int {
  kGrOk = 0,
  kGrNotDetected = -2,
  kGrInvalidMode = -10,
  kGrError = -11,
};

enum FillPattern : int { kEmptyFill = 0, kSolidFill = 1 };
enum LineThickness : int { kNormWidth = 1, kThickWidth = 3 };
// How PutImage combines image pixels with the screen.
enum PutOp : int { kCopyPut = 0, kXorPut = 1, kOrPut = 2, kAndPut = 3, kNotPut = 4 };

struct ViewPort {
  int x1 = 0;
  int y1 = 0;
  int x2 = 639;
  int y2 = 199;
  bool clip = true;
};

class Graph {
 public:
  // Offset of the built-in font's table inside the driver image; glyph c is at
  // kFontTableOffset + 8c, so "A" is at 2799.
  static constexpr std::size_t kFontTableOffset = 2279;
  static constexpr std::size_t kDriverImageBytes = 4400;

  explicit Graph(Video& video);

  // The adapter as detection sees it (from the machine profile), and its best mode.
  GraphDriver DetectGraph() const;
  // Makes the driver image known to the library (it is linked in); returns the
  // driver number it serves.
  int RegisterDriver();
  // Opens graphics: driver 3, 4 or 9 with mode 0 (640 x 200, 16 colours) on an
  // adapter that can show it; remembers the text mode to return to.
  void InitGraph(int driver, int mode, std::string_view driver_path);
  // Sets the graphics mode again: clears the screen and resets the drawing state.
  void SetGraphMode(int mode);
  // Back to the text mode that was in force before InitGraph, cleared.
  void RestoreCrtMode();
  void CloseGraph();
  int Result();  // the last result, then kGrOk
  bool Initialised() const { return initialised_; }

  std::span<std::uint8_t> DriverImage() { return driver_image_; }
  std::span<const std::uint8_t> DriverImage() const { return driver_image_; }

  void SetActivePage(int page);
  int ActivePage() const { return active_page_; }
  void SetVisualPage(int page);

  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  const ViewPort& GetViewPort() const { return view_; }
  // Fills the view port with colour 0 and moves the current point to (0, 0).
  void ClearViewPort();
  void ClearDevice();

  void SetColor(int colour) { colour_ = static_cast<std::uint8_t>(colour & 15); }
  int GetColor() const { return colour_; }
  void SetFillStyle(FillPattern pattern, int colour);
  // Solid lines only; thickness kNormWidth or kThickWidth.
  void SetLineStyle(int thickness);

  void PutPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;
  void MoveTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  // Fills the rectangle (corners inclusive, in any order) with the fill style; no outline.
  void Bar(int x1, int y1, int x2, int y2);
  // A circle, its vertical radius shortened so it looks round on a 4:3 screen.
  void Circle(int x, int y, int radius);
  // Text in the built-in 8 x 8 font, horizontal, size 1: only set glyph pixels are
  // drawn, in the current colour.
  void OutTextXY(int x, int y, std::string_view text);
  static int TextWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

  // Bytes GetImage needs for the rectangle: a 4-byte header (width - 1, height - 1),
  // for each row the bytes of planes 0..3, then 2 spare bytes.
  static std::uint32_t ImageSize(int x1, int y1, int x2, int y2);
  // Copies the rectangle of the active page into `image`; false (nothing copied)
  // when the buffer is smaller than ImageSize.
  bool GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> image) const;
  // Draws an image with its top-left corner at (x, y); an image whose header does
  // not fit its buffer is refused.
  bool PutImage(int x, int y, std::span<const std::uint8_t> image, PutOp op);

 private:
  bool Visible(int ax, int ay) const;
  void Plot(int ax, int ay, std::uint8_t colour);
  std::uint8_t PixelAt(int ax, int ay) const;
  void Span(int ax1, int ax2, int ay, std::uint8_t colour);
  void ThinLine(int ax1, int ay1, int ax2, int ay2);
  void ResetState();
  std::uint32_t PageBase() const;

  Video& video_;
  std::vector<std::uint8_t> driver_image_;
  bool initialised_ = false;
  int result_ = kGrOk;
  std::uint8_t text_mode_ = 0x03;
  int active_page_ = 0;
  ViewPort view_;
  std::uint8_t colour_ = 15;
  FillPattern fill_pattern_ = kSolidFill;
  std::uint8_t fill_colour_ = 15;
  int thickness_ = kNormWidth;
  int cp_x_ = 0;
  int cp_y_ = 0;
};

}  // namespace pc
