#pragma once
// The EGA/VGA adapter: four bit planes with the registers the programs write,
// display pages and the visual page, the 80 x 25 text screen, the BIOS mode, and
// our graphics library drawing into the planes. Hosts present it through Mode(),
// Render(), Palette() and Generation().

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/profile.h"
#include "pc/video/ega_planes.h"
#include "pc/video/graph.h"
#include "pc/video/text_screen.h"

namespace pc {

enum class VideoMode { kText, kGraphics };

// A picture for a host: palette indices row by row. Graphics: 640 x 200, the
// visual page one pixel per pixel. Text: 640 x 400, the 8 x 8 font doubled
// vertically, attributes resolved to colours, the cursor drawn when visible.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class Video {
 public:
  // BIOS video modes the programs use.
  static constexpr std::uint8_t kModeTextGrey = 0x02;
  static constexpr std::uint8_t kModeTextColour = 0x03;
  static constexpr std::uint8_t kModeTextMono = 0x07;
  static constexpr std::uint8_t kModeEga640x200 = 0x0E;
  // One page of the 640 x 200 mode: 16000 bytes per plane, rounded up to 16 KB.
  static constexpr std::uint32_t kPageBytes = 0x4000;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kBytesPerRow = 80;

  explicit Video(const MachineProfile& profile);
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Display memory of the adapter in bytes (the EGA information call reports it).
  std::uint32_t MemoryBytes() const { return memory_bytes_; }
  // Bumped on every change a host would have to present.
  std::uint64_t Generation() const;
  VideoMode Mode() const {
    return mode_ == kModeEga640x200 ? VideoMode::kGraphics : VideoMode::kText;
  }
  // Brings owed drawing up to date (FlushPendingDrawing), then renders.
  Frame Render();
  // Drawing that the program owes the screen and does lazily (the output window
  // while an outside program prints): `flush` brings the planes up to date. It
  // runs before every frame a host renders; NotePendingDrawing marks new work, so
  // hosts see a change. Empty `flush` removes it.
  void SetPendingDrawing(std::function<void()> flush) { pending_flush_ = std::move(flush); }
  void NotePendingDrawing() { ++pending_; }
  void FlushPendingDrawing() {
    if (pending_flush_ && pending_ != flushed_) {
      flushed_ = pending_;
      pending_flush_();
    }
  }
  // The default 16-colour palette as 0xRRGGBB.
  static const std::array<std::uint32_t, 16>& Palette();

  // Video BIOS set mode: clears the screen of the new mode, resets the registers,
  // the cursor and the visual page. Modes the adapter cannot show are ignored.
  void SetBiosMode(std::uint8_t mode);
  std::uint8_t BiosMode() const { return mode_; }

  // Graphics pages: page k lies at plane offset k * 4000h.
  int PageCount() const;
  void SetVisualPage(int page);
  int VisualPage() const { return visual_page_; }

  EgaPlanes& planes() { return planes_; }
  const EgaPlanes& planes() const { return planes_; }
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }
  Graph& graph() { return graph_; }
  const MachineProfile& profile() const { return profile_; }

 private:
  Frame RenderGraphics() const;
  Frame RenderText() const;

  MachineProfile profile_;
  std::uint32_t memory_bytes_;
  EgaPlanes planes_;
  TextScreen text_;
  Graph graph_;
  std::uint8_t mode_ = kModeTextColour;
  int visual_page_ = 0;
  std::uint64_t changes_ = 0;
  std::function<void()> pending_flush_;
  std::uint64_t pending_ = 0;
  std::uint64_t flushed_ = 0;
};

}  // namespace pc
