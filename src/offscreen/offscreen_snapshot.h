#pragma once
// Pictures of the design without a display: the view drawn by the same code as the window's, in
// an off-screen OpenGL context of its own, and saved as a PNG file.

#include <string>

#include "view/canvas.h"

namespace corvane {

class Workbench;

// The largest picture side: the drawing buffer of a square of that side takes 256 MB.
inline constexpr int kMaxSnapshotSide = 8192;

// Draws the two-half view of `workbench` (new-view cameras framed on the design, the current
// render options) at width x height into `image`. With showStroke3d the flat pattern is rendered
// first as the sheets' texture, laid out by the selected patch's sheet (whose texture aspect it
// sets). A convolution image computed for the picture goes to the workbench's dump folder as
// prepareStreamlineImages says. False with a message when no off-screen context can be made.
bool renderSnapshot(Workbench& workbench, int width, int height, RgbImage& image);

// renderSnapshot, then the picture as an 8-bit RGB PNG at `path`. False with the system's
// message when drawing or writing fails.
bool saveSnapshot(Workbench& workbench, int width, int height, const std::string& path);

}  // namespace corvane
