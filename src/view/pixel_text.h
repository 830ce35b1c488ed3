#pragma once
// Short labels drawn without fonts: capital letters, digits and a few signs from a 5 x 7 pixel
// pattern, each lit cell a small square, so the window and pictures taken without a display label
// alike.

#include <string_view>

#include "view/canvas.h"

namespace corvane {

// Appends `text` as squares of `cell` pixels to `batch` (pixel space, y downwards) with its top
// left corner at (x, y); lower-case letters are drawn as capitals and unknown characters as blanks.
void appendPixelText(Batch& batch, std::string_view text, float x, float y, float cell);

// The width `text` takes at `cell` pixels a cell.
float pixelTextWidth(std::string_view text, float cell);

}  // namespace corvane
