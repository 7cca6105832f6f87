/*
 * Keeps the graphics library's state on top of Video: the driver image holding the built-in font,
 * whether graphics is open, the text mode to return to, the active page, view port, colours, fill
 * and line style, and the current point. InitGraph checks the detected adapter and the requested
 * driver and mode, records the text mode once, then calls SetGraphMode, which switches the BIOS
 * mode and resets the drawing state. A failing call leaves its code in result_ until Result reads
 * and clears it. The drawing and image code reads this state.
 */
#include "pc/video/graph.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "assets/assets.h"
#include "pc/video/video.h"

namespace pc {

namespace {
constexpr char kDriverSignature[] = "Korvane EGA/VGA 640x200 driver\x1A";
}  // namespace

// The image is zero-filled, with the signature at its start and the font at kFontTableOffset.
Graph::Graph(Video& video) : video_(video), driver_image_(kDriverImageBytes, 0) {
  // sizeof - 1 leaves out the string's terminating null.
  std::memcpy(driver_image_.data(), kDriverSignature, sizeof kDriverSignature - 1);
  // The font must fit in the 2121 bytes between kFontTableOffset and the end of the image.
  std::copy(assets::kFont8.begin(), assets::kFont8.end(),
            driver_image_.begin() + static_cast<std::ptrdiff_t>(kFontTableOffset));
}

GraphDriver Graph::DetectGraph() const {
  switch (video_.profile().adapter) {
    case Adapter::kVga:
      return kVgaDriver;
    case Adapter::kEga:
      return kEgaDriver;
    case Adapter::kEga64:
      return kEga64Driver;
    case Adapter::kEgaMono:
      return kEgaMonoDriver;
    case Adapter::kCga:
      return kCgaDriver;
    case Adapter::kMcga:
      return kMcgaDriver;
    case Adapter::kHercules:
      return kHercMonoDriver;
    case Adapter::kMda:
      // An MDA has no graphics mode, so it reports kNoGraphicsAdapter.
      break;
  }
  return kNoGraphicsAdapter;
}

int Graph::RegisterDriver() {
  // Always reports kEgaDriver, whatever the adapter.
  return kEgaDriver;
}

void Graph::InitGraph(int driver, int mode, std::string_view /*driver_path*/) {
  const GraphDriver adapter = DetectGraph();
  // Detection replaces both the driver and the mode: the detected adapter with mode 0.
  if (driver == kDetect) {
    driver = adapter;
    mode = 0;
  }
  // Both the adapter and the driver must be EGA, EGA64 or VGA, in any combination. The EGA driver
  // on a CGA fails with kGrNotDetected; the VGA driver on an EGA is accepted.
  const bool colour_ega = adapter == kEgaDriver || adapter == kEga64Driver || adapter == kVgaDriver;
  const bool driver_fits = driver == kEgaDriver || driver == kEga64Driver || driver == kVgaDriver;
  if (!colour_ega || !driver_fits) {
    result_ = kGrNotDetected;
    return;
  }
  if (mode != 0) {
    result_ = kGrInvalidMode;
    return;
  }
  // The text mode is captured only on the first open and only while a text mode is in force, so
  // reopening keeps the mode from before the first InitGraph.
  if (!initialised_ && video_.Mode() == VideoMode::kText) text_mode_ = video_.BiosMode();
  initialised_ = true;
  SetGraphMode(0);
}

void Graph::SetGraphMode(int mode) {
  if (mode != 0) {
    result_ = kGrInvalidMode;
    return;
  }
  // Switching the BIOS mode happens before the state reset, so every call, even a repeated one,
  // starts from page 0, the full-screen view port and default colours.
  video_.SetBiosMode(Video::kModeEga640x200);
  ResetState();
}

void Graph::RestoreCrtMode() {
  // Before graphics ever opened, the mode in force is the one to return to.
  if (!initialised_ && video_.Mode() == VideoMode::kText) text_mode_ = video_.BiosMode();
  video_.SetBiosMode(text_mode_);
}

void Graph::CloseGraph() {
  // Does nothing when graphics is not open, so a second call is harmless.
  if (!initialised_) return;
  RestoreCrtMode();
  initialised_ = false;
}

int Graph::Result() {
  // Returns the stored result and resets it to kGrOk in one step.
  return std::exchange(result_, kGrOk);
}

void Graph::ResetState() {
  active_page_ = 0;
  // The visible page is reset to 0 as well as the active page.
  video_.SetVisualPage(0);
  view_ = ViewPort{};
  colour_ = 15;
  fill_pattern_ = kSolidFill;
  fill_colour_ = 15;
  thickness_ = kNormWidth;
  cp_x_ = cp_y_ = 0;
}

void Graph::SetActivePage(int page) {
  // A page outside the adapter's page count is ignored and no error result is set.
  if (page >= 0 && page < video_.PageCount()) active_page_ = page;
}

void Graph::SetVisualPage(int page) {
  video_.SetVisualPage(page);
}

std::uint32_t Graph::PageBase() const {
  // Page N starts N * kPageBytes into each plane.
  return static_cast<std::uint32_t>(active_page_) * Video::kPageBytes;
}

void Graph::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // Coordinates here are absolute screen pixels. An off-screen or inverted rectangle leaves the
  // view port unchanged and sets kGrError.
  if (x1 < 0 || y1 < 0 || x2 >= Video::kWidth || y2 >= Video::kHeight || x1 > x2 || y1 > y2) {
    result_ = kGrError;
    return;
  }
  view_ = ViewPort{x1, y1, x2, y2, clip};
  cp_x_ = cp_y_ = 0;
}

void Graph::ClearViewPort() {
  // Clears row by row with colour 0 through Span.
  for (int y = view_.y1; y <= view_.y2; ++y) Span(view_.x1, view_.x2, y, 0);
  cp_x_ = cp_y_ = 0;
}

void Graph::ClearDevice() {
  // Span still clips to the view port when clipping is on, so in that case only the view port's
  // area is cleared.
  for (int y = 0; y < Video::kHeight; ++y) Span(0, Video::kWidth - 1, y, 0);
  cp_x_ = cp_y_ = 0;
}

void Graph::SetFillStyle(FillPattern pattern, int colour) {
  // Any pattern other than kEmptyFill is treated as solid.
  fill_pattern_ = pattern == kEmptyFill ? kEmptyFill : kSolidFill;
  fill_colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Graph::SetLineStyle(int thickness) {
  // Any thickness other than kThickWidth is treated as normal.
  thickness_ = thickness == kThickWidth ? kThickWidth : kNormWidth;
}

}  // namespace pc
