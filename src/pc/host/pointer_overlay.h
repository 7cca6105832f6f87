#pragma once
// The mouse pointer drawn into a frame as the driver draws it: each pixel's colour
// index ANDed with the screen mask and XORed with the cursor mask.

#include "pc/input/mouse.h"
#include "pc/video/video.h"

namespace pc {

// Draws the pointer at the mouse position if the driver shows it. The mouse works
// in 640 x 200; a 640 x 400 text frame gets the shape with its rows doubled.
void DrawPointer(Frame& frame, const Mouse& mouse);

}  // namespace pc
