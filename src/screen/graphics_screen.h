#pragma once
// The shell's graphics screen: EGA 640 x 200 in 16 colours, the colour pairs and
// text styles, the drawing primitives every dialog uses, text in the shell's own
// 8 x 8 font (and its grey form), the 6 x 8 output-window text drawn straight into
// the planes, the nine pictures, and the main screen's fixed layout.
//
// One state object, owned by the shell program object; every call reaches the
// screen through the machine it is given.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pc/video/graph.h"

namespace pc {
class Machine;
}

namespace korvane::screen {

// Colour roles of the shell (fixed).
inline constexpr int kOutputTextColour = 14;  // must include plane 3 (8 or above)
inline constexpr int kOutputBackColour = 0;
inline constexpr int kDialogTextColour = 0;
inline constexpr int kDialogBackColour = 15;
// Pictures in the panel are drawn in the title bar's blue.
inline constexpr int kPanelPictureColour = 1;

// Picture numbers (1..9); 0 stands for no picture.
enum Picture : int {
  kNoPicture = 0,
  kInsectPicture = 1,
  kPrescriptionPicture = 2,
  kComputerPicture = 3,
  kShellPicture = 4,
  kProhibitedPicture = 5,
  kSkullPicture = 6,
  kDiskettePicture = 7,
  kQuestionPicture = 8,
  kStopPicture = 9,
};

struct ColourPair {
  std::uint8_t fg = 15;
  std::uint8_t bg = 1;
  bool operator==(const ColourPair&) const = default;
};

// |c| mod 16: a negative colour draws like its magnitude.
int NormaliseColour(int colour);

class GraphicsScreen {
 public:
  static constexpr std::size_t kWorkBufferBytes = 16384;
  static constexpr std::size_t kMaxTextLength = 58;  // glyph slots "A".."z"
  static constexpr std::size_t kDefaultGlyphSlotA = 2799;
  // The output window's text area: 80 columns of 6 pixels, 22 rows of 8.
  static constexpr int kSmallOriginX = 8;
  static constexpr int kSmallOriginY = 18;
  static constexpr int kOutputColumns = 80;
  static constexpr int kOutputRows = 22;
  // Title-bar indicators.
  static constexpr int kLockIndicatorX = 612;
  static constexpr int kChangedIndicatorX = 628;

  // Start-up step: builds GreyFont8, allocates the work buffers, registers the
  // linked-in driver and finds the glyph slot of "A" in its font table.
  void PrepareFonts(pc::Machine& machine);
  // The first call opens graphics (driver 4, mode 0); later calls set mode 0 again.
  void InitGraphics(pc::Machine& machine);

  // The exit handler's first step: the text mode in force at start-up, cleared.
  static void ReturnToTextMode(pc::Machine& machine);

  // Graphics Controller read map select and Sequencer map mask. Every direct plane
  // access ends with SelectPlanes(0, 15).
  static void SelectPlanes(pc::Machine& machine, std::uint8_t read_plane, std::uint8_t write_mask);

  void DrawLine(pc::Machine& machine, int x1, int y1, int x2, int y2, int colour);
  void FillBar(pc::Machine& machine, int x1, int y1, int x2, int y2, int colour);
  // FillBar in fill, a 1-pixel frame, and the frame's left and right edges doubled.
  void DrawBox(pc::Machine& machine, int x1, int y1, int x2, int y2, int fill, int frame);

  void SetNormalColours(int fg, int bg);
  void SetHighlightColours(int fg, int bg);
  // One slot, not a stack: a second save overwrites the first.
  void SaveColours();
  void RestoreColours();
  ColourPair NormalColours() const { return normal_; }
  ColourPair HighlightColours() const { return highlight_; }

  // Up to 58 characters (code page 437) with the top-left corner at (x, y): style 0
  // normal pair, 1 highlight pair, 2 and 3 the same pairs in the grey font. The text
  // is also reported to the host (as UTF-8) for screen readers and tests.
  void DrawText(pc::Machine& machine, int x, int y, std::string_view text, int style);
  // Inverts rows 0..7 (insert) or 4..7 (overwrite) of the cell at (x, y).
  void DrawTextCursor(pc::Machine& machine, int x, int y, bool insert_mode);

  // Output-window text in the 6 x 8 font, written straight into the planes: column
  // 1..80, row 1..22 (other positions are ignored).
  void DrawSmallChar(pc::Machine& machine, int column, int row, std::uint8_t ch, bool inverse);
  void DrawSmallText(pc::Machine& machine, int column, int row, std::string_view text,
                     bool inverse);
  // Moves the output window's text up one row and clears the bottom row.
  void ScrollOutput(pc::Machine& machine);

  // White 88 x 52 area at (x, y) with picture 1..9 in `colour` over it (0: blank).
  void DrawIcon(pc::Machine& machine, int x, int y, int picture, int colour);
  // The picture area of the right-hand panel.
  void ShowPanelIcon(pc::Machine& machine, int picture, int colour = kPanelPictureColour);

  // Large letters for the logo: `hex_text` holds hexadecimal digit pairs, each one
  // column of 8 pixels (bit 0 at the top); a set pixel is a 4 x 4 square in colour
  // 11, columns 4 pixels apart.
  void DrawBlockText(pc::Machine& machine, int x, int y, std::string_view hex_text);

  // The empty main screen: menu bar, desktop, output window, status box, panel and
  // the four quick-key boxes.
  void DrawMainScreen(pc::Machine& machine);
  // Hatches the menu bar while a dialog owns the keyboard; RestoreMenuBar puts it
  // back and redraws the indicators with their last drawn characters.
  void DimMenuBar(pc::Machine& machine);
  void RestoreMenuBar(pc::Machine& machine, std::uint8_t lock_char, std::uint8_t changed_char);

  // The library's image save and restore, for pieces of the screen.
  static bool SaveImage(pc::Machine& machine, int x1, int y1, int x2, int y2,
                        std::span<std::uint8_t> buffer);
  static void RestoreImage(pc::Machine& machine, int x, int y, std::span<const std::uint8_t> buffer,
                           pc::PutOp op = pc::kCopyPut);
  // Saves the area in `buffer` and puts it back inverted (colour XOR 15).
  static void InvertArea(pc::Machine& machine, int x1, int y1, int x2, int y2,
                         std::span<std::uint8_t> buffer);
  static std::uint32_t ImageSize(int x1, int y1, int x2, int y2) {
    return pc::Graph::ImageSize(x1, y1, x2, y2);
  }

  // The 16 KB buffer for the message box background and the swap-file transfers.
  std::span<std::uint8_t> WorkBuffer() { return work_buffer_; }
  std::size_t GlyphSlotA() const { return glyph_slot_a_; }
  const std::array<std::uint8_t, 2048>& GreyFont8() const { return grey_font8_; }

 private:
  // Puts `glyphs` (8 bytes each) into the library's letter slots and draws them as
  // "AB..." in the current colour.
  void DrawGlyphs(pc::Machine& machine, int x, int y, std::span<const std::uint8_t> glyphs);

  ColourPair normal_{15, 1};
  ColourPair highlight_{15, 4};
  std::array<ColourPair, 2> saved_{};
  std::array<std::uint8_t, 2048> grey_font8_{};
  std::vector<std::uint8_t> work_buffer_;
  std::vector<std::uint8_t> menu_bar_image_;
  bool menu_bar_saved_ = false;
  std::size_t glyph_slot_a_ = kDefaultGlyphSlotA;
  bool graphics_initialised_ = false;
};

}  // namespace korvane::screen
